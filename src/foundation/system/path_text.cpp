#include "foundation/system/install_info.h"

BOOL KXCommonClass::EnsureTrailingBackslash(CStringEx& strPath) {
  const int nLength = strPath.GetLength();
  if (nLength > 0 && strPath.ReverseFind(L'\\') == nLength - 1) return TRUE;
  strPath += L'\\';
  return FALSE;
}

void KXCommonClass::AppendPathPart(CStringEx& strPath, const wchar_t* lpszPart) {
  EnsureTrailingBackslash(strPath);
  if (lpszPart) strPath += lpszPart;
}

void KXCommonClass::JoinPath(CStringEx& strOut, const CStringEx& strBase, const wchar_t* lpszPart) {
  strOut = strBase;
  AppendPathPart(strOut, lpszPart);
}

void KXCommonClass::SplitText(std::wstring strText, std::wstring strSeparator,
                              std::vector<std::wstring>& vecPieces) {
  if (strSeparator.empty()) {
    vecPieces.push_back(strText);
    return;
  }
  size_t start = 0;
  for (size_t hit = strText.find(strSeparator); hit != std::wstring::npos;
       hit = strText.find(strSeparator, start)) {
    vecPieces.push_back(strText.substr(start, hit - start));
    start = hit + strSeparator.size();
  }
  vecPieces.push_back(strText.substr(start));
}
