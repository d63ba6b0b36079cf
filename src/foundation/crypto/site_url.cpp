#include <vector>

#include "foundation/crypto/encode_api.h"
#include "foundation/crypto/url_text.h"

BOOL CEncodeApi::ParseSiteUrl(const CStringEx& strUrl, CStringEx& strServer, CStringEx& strSiteName) {
  // Blanks go first, then trailing slashes: a blank after a slash goes, one before it stays.
  CStringEx trimmed(strUrl);
  trimmed.TrimLeft();
  trimmed.TrimRight();
  trimmed.TrimRight(L'/');
  const std::wstring text = trimmed.GetString();

  const size_t start = kx::crypto::SchemeLength(text);
  const size_t slash = text.find(L'/', start);
  CStringEx server;
  CStringEx siteName;
  if (slash == std::wstring::npos) {
    server = text.substr(start).c_str();
  } else {
    server = text.substr(start, slash - start).c_str();
    siteName = text.substr(slash + 1).c_str();
    server.TrimLeft();
    server.TrimRight();
    siteName.TrimLeft();
    siteName.TrimRight();
  }
  if (server.GetLength() > 0 && siteName.GetLength() == 0 && server.Find(L'.') > 0) {
    siteName = server.Left(server.Find(L'.'));
  }

  const BOOL ok = server.GetLength() > 0 && siteName.GetLength() > 0;
  strServer = server;
  strSiteName = siteName;
  return ok;
}

BOOL CEncodeApi::ParseSiteUrl(const std::wstring& strUrl, std::wstring& strServer,
                              std::wstring& strSiteName) {
  CStringEx server;
  CStringEx siteName;
  const BOOL ok = ParseSiteUrl(CStringEx(strUrl.c_str()), server, siteName);
  strServer = server.GetString();
  strSiteName = siteName.GetString();
  return ok;
}

BOOL CEncodeApi::GetHttpsSiteUrl(CStringEx& strUrl) {
  CStringEx server;
  CStringEx siteName;
  if (!ParseSiteUrl(strUrl, server, siteName)) return FALSE;
  CStringEx url(kx::crypto::kHttpsScheme);
  url += server;
  url += L'/';
  url += siteName;
  strUrl = url;
  return TRUE;
}

BOOL CEncodeApi::GetMySiteName(CStringEx strHost, CStringEx& strSiteName) {
  if (strHost.Find(L".my") < 0) return FALSE;
  std::vector<CStringEx> labels;
  strHost.Split(L'.', labels);
  constexpr size_t kMinLabels = 3;
  if (labels.size() < kMinLabels || labels[1].Find(L"my") < 0) return FALSE;
  strSiteName.Format(L"%s.%s", labels[0].GetString(), labels[1].GetString());
  return TRUE;
}

BOOL CEncodeApi::MakeHttpsSiteUrl(CStringEx strHost, const CStringEx& strSiteName, CStringEx& strOut) {
  if (strHost.GetLength() == 0) return FALSE;
  CStringEx url;
  if (strSiteName.GetLength() == 0) {
    url = strHost;
  } else {
    CStringEx server;
    CStringEx ignored;
    ParseSiteUrl(strHost, server, ignored);
    url.Format(L"%s/%s", server.GetString(), strSiteName.GetString());
  }
  GetHttpsSiteUrl(url);
  strOut = url;
  return TRUE;
}

void CEncodeApi::MakeSiteNameKey(CStringEx strUrl, const CStringEx& strSuffix, CStringEx& strOut) {
  CStringEx server;
  CStringEx siteName;
  if (!ParseSiteUrl(strUrl, server, siteName)) return;
  CStringEx key;
  key.Format(L"%s_%s", siteName.GetString(), strSuffix.GetString());
  strOut = key;
}

BOOL CEncodeApi::IsSameServer(LPCWSTR lpszUrl1, LPCWSTR lpszUrl2) {
  CStringEx server1;
  CStringEx server2;
  CStringEx ignored;
  ParseSiteUrl(CStringEx(lpszUrl1), server1, ignored);
  ParseSiteUrl(CStringEx(lpszUrl2), server2, ignored);
  // URLs without a server have no server in common.
  return server1.GetLength() > 0 && server1.CompareNoCase(server2.GetString()) == 0;
}
