// CPathApi: tests on folders and the editing of path texts.
#include <string>

#include "foundation/system/path_api.h"
#include "platform/unique_resource.h"

namespace {
constexpr wchar_t kWriteProbeName[] = L"_TestTempFileXYZ.tmp";
}

BOOL CPathApi::IsDirectory(const wchar_t* lpszPath) {
  if (!lpszPath || !*lpszPath) return FALSE;
  std::wstring strPath(lpszPath);
  // "C:\" keeps its backslash: "C:" alone would name the drive's current folder.
  if (strPath.size() > 3 && strPath.back() == L'\\') strPath.pop_back();
  const DWORD dwAttributes = ::GetFileAttributesW(strPath.c_str());
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL CPathApi::IsFolderWritable(const wchar_t* lpszFolder) {
  if (!lpszFolder || !*lpszFolder) return FALSE;
  std::wstring strPath(lpszFolder);
  if (strPath.back() != L'\\') strPath += L'\\';
  strPath += kWriteProbeName;
  kx::platform::CHandle probe(::CreateFileW(strPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                            nullptr));
  return probe ? TRUE : FALSE;
}

void CPathApi::RemoveFileSpec(CStringEx& strPath) {
  std::wstring strText(strPath.GetString());
  const size_t slash = strText.find_last_of(L"\\/");
  if (slash == std::wstring::npos) {
    strPath.Empty();
    return;
  }
  // The root keeps its backslash: "C:\file" gives "C:\", "\file" gives "\".
  const bool bDriveRoot = slash == 2 && strText[1] == L':';
  strText.resize(bDriveRoot || slash == 0 ? slash + 1 : slash);
  strPath = strText.c_str();
}
