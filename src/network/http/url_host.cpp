#include "network/http/url_host.h"

#include "foundation/crypto/encode_api.h"
#include "foundation/text/conversions.h"

namespace {

constexpr char kUnreserved[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-_*.";
constexpr char kHexDigits[] = "0123456789abcdef";

void TrimTrailing(CStringEx& text, const wchar_t* set) {
  int length = text.GetLength();
  while (length > 0 && CStringEx::StrChr(set, text.GetAt(length - 1))) --length;
  text.Truncate(length > 0 ? length : 0);
  if (length == 0) text = L"";
}

void TrimLeading(CStringEx& text, const wchar_t* set) {
  int start = 0;
  while (start < text.GetLength() && CStringEx::StrChr(set, text.GetAt(start))) ++start;
  if (start > 0) text = text.Mid(start);
}

bool EndsWith(const CStringEx& text, const wchar_t* suffix) {
  const int length = text.GetLength();
  const int suffixLength = static_cast<int>(wcslen(suffix));
  return length >= suffixLength && text.Right(suffixLength) == suffix;
}

// The text after "://", trimmed of "/" at both ends; empty when there is none.
CStringEx AfterScheme(const CStringEx& url, CStringEx* pScheme) {
  const int mark = url.Find(L"://");
  if (mark < 0) return CStringEx();
  if (pScheme) *pScheme = url.Left(mark + 3);
  CStringEx rest = url.Mid(mark + 3);
  TrimLeading(rest, L"/");
  TrimTrailing(rest, L"/");
  return rest;
}

}  // namespace

CStringEx CUrlHost::EncodeValue(const wchar_t* lpszValue) {
  CStringEx strOut;
  const CWideToUtf8 utf8(lpszValue ? lpszValue : L"");
  if (!utf8.Get()) return strOut;
  for (const char* p = utf8.Get(); *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (std::char_traits<char>::find(kUnreserved, sizeof(kUnreserved) - 1, *p)) {
      strOut += static_cast<wchar_t>(byte);
    } else if (byte == ' ') {
      strOut += L'+';
    } else {
      strOut += L'%';
      strOut += static_cast<wchar_t>(kHexDigits[byte >> 4]);
      strOut += static_cast<wchar_t>(kHexDigits[byte & 0xF]);
    }
  }
  return strOut;
}

BOOL CUrlHost::AddParam(const wchar_t* lpszName, const wchar_t* lpszValue) {
  if (!lpszName || !*lpszName) return FALSE;
  m_params[lpszName] = EncodeValue(lpszValue).GetString();
  return TRUE;
}

BOOL CUrlHost::AddParam(const wchar_t* lpszName, int nValue) {
  return AddParam(lpszName, static_cast<long>(nValue));
}

BOOL CUrlHost::AddParam(const wchar_t* lpszName, unsigned int nValue) {
  return AddParam(lpszName, static_cast<long>(nValue));
}

BOOL CUrlHost::AddParam(const wchar_t* lpszName, unsigned long nValue) {
  return AddParam(lpszName, static_cast<long>(nValue));
}

BOOL CUrlHost::AddParam(const wchar_t* lpszName, long nValue) {
  CStringEx strValue;
  strValue.Format(L"%d", static_cast<int>(nValue));
  AddParam(lpszName, strValue.GetString());
  return TRUE;
}

BOOL CUrlHost::AddParam(const wchar_t* lpszName, __int64 nValue) {
  CStringEx strValue;
  strValue.Format(L"%I64d", nValue);
  AddParam(lpszName, strValue.GetString());
  return TRUE;
}

BOOL CUrlHost::SetQuery(const wchar_t* lpszName, const wchar_t* lpszValue) {
  m_strQuery = lpszName ? lpszName : L"";
  m_strQuery += L"=";
  m_strQuery += EncodeValue(lpszValue);
  return TRUE;
}

BOOL CUrlHost::SetHost(const wchar_t* lpszUrl) {
  m_strBase = lpszUrl;
  if (m_nNormalise) CEncodeApi::GetHttpsSiteUrl(m_strBase);
  if (m_strBase.Find(L"://") >= 0) {
    const CStringEx rest = AfterScheme(m_strBase, nullptr);
    const int slash = rest.Find(L'/');
    m_strHostPart = slash < 0 ? rest : rest.Left(slash);
    m_strSitePart = slash < 0 ? CStringEx() : rest.Mid(slash + 1);
  }
  return TRUE;
}

BOOL CUrlHost::SetPath(const wchar_t* lpszPath) {
  m_strPath = lpszPath;
  return TRUE;
}

BOOL CUrlHost::SetPage(const wchar_t* lpszPage) {
  m_strPage = lpszPage;
  return TRUE;
}

BOOL CUrlHost::GetParts(CStringEx& strHost, CStringEx& strSite) const {
  strHost = m_strHostPart;
  strSite = m_strSitePart;
  return TRUE;
}

CStringEx& CUrlHost::GetUrl(CStringEx& strOut) {
  strOut = L"";
  if (m_strBase.GetLength()) {
    if (m_nNormalise) CEncodeApi::GetHttpsSiteUrl(m_strBase);
    strOut = m_strBase;
    CStringEx strScheme;
    const CStringEx rest = AfterScheme(m_strBase, &strScheme);
    if (m_nHostOnly && rest.Find(L'/') >= 0) {
      strOut = strScheme;
      strOut += rest.Left(rest.Find(L'/'));
    }
    TrimTrailing(strOut, L" \\/");
    strOut += L"/";
  }
  if (m_strPath.GetLength()) {
    TrimLeading(m_strPath, L" \\/");
    strOut += m_strPath;
    TrimTrailing(strOut, L" \\/");
    strOut += L"/";
  }
  if (m_strPage.GetLength()) {
    strOut += m_strPage;
    TrimTrailing(strOut, L" \\/?");
    strOut += L"?";
  }
  if (m_strQuery.GetLength()) strOut += m_strQuery;
  TrimTrailing(strOut, L" \\/&");

  CStringEx strParams;
  for (const auto& [name, value] : m_params) {
    if (name.empty() || value.empty()) continue;
    strParams += L"&";
    strParams += name.c_str();
    strParams += L"=";
    strParams += value.c_str();
  }
  if (strOut.GetLength() < 2) return strOut;
  const CStringEx strPairs = strParams.GetLength() ? strParams.Mid(1) : CStringEx(L"");
  if (EndsWith(strOut, L"?")) {
    strOut += strPairs;
  } else if (strOut.GetLength() < 4) {
    return strOut;
  } else if (EndsWith(strOut, L".do") || EndsWith(strOut, L".php")) {
    strOut += L"?";
    strOut += strPairs;
  } else {
    strOut += strParams;
  }
  return strOut;
}
