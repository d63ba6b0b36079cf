// Whether a URL belongs to the signed-in site: its host and port against the site's server.
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "network/oauth/token_manager.h"

namespace {

constexpr wchar_t kHttpsPort[] = L"443";
constexpr wchar_t kHttpPort[] = L"80";

struct CHostPort {
  std::wstring strHost;
  std::wstring strPort;  // empty: the scheme's default
};

// "host[:port]" split at its last colon; a bracketed IPv6 host keeps its colons.
CHostPort SplitAuthority(const std::wstring& authority) {
  const size_t colon = authority.rfind(L':');
  const size_t bracket = authority.rfind(L']');
  if (colon == std::wstring::npos || (bracket != std::wstring::npos && bracket > colon))
    return {authority, {}};
  return {authority.substr(0, colon), authority.substr(colon + 1)};
}

// The host and port of a URL with or without a scheme: what lies after "scheme://" up to the first
// "/", "\", "?" or "#", without any "user@" part.
CHostPort UrlHostPort(const std::wstring& url, bool& bPlainHttp) {
  size_t start = 0;
  const size_t scheme = url.find(L"://");
  bPlainHttp = false;
  if (scheme != std::wstring::npos && url.find_first_of(L"/?#\\") > scheme) {
    bPlainHttp =
        ::CompareStringOrdinal(url.c_str(), static_cast<int>(scheme), L"http", -1, TRUE) == CSTR_EQUAL;
    start = scheme + 3;
  }
  const size_t end = url.find_first_of(L"/?#\\", start);
  std::wstring authority = url.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
  const size_t at = authority.rfind(L'@');
  if (at != std::wstring::npos) authority.erase(0, at + 1);
  return SplitAuthority(authority);
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace

bool COAuthManager::IsLoginedSite(const wchar_t* lpszUrl) {
  if (!lpszUrl || !*lpszUrl) return true;
  const CStringEx strSiteUrl = m_pDataModel->GetSiteName();
  CStringEx strServer;
  CStringEx strSiteName;
  CEncodeApi::ParseSiteUrl(strSiteUrl, strServer, strSiteName);

  bool bSameSite = false;
  if (strServer.GetLength() > 0) {
    bool bPlainHttp = false;
    const CHostPort url = UrlHostPort(lpszUrl, bPlainHttp);
    const CHostPort server = SplitAuthority(strServer.GetString());
    const std::wstring strDefault = bPlainHttp ? kHttpPort : kHttpsPort;
    const std::wstring strUrlPort = url.strPort.empty() ? strDefault : url.strPort;
    // The site's server is reached over HTTPS.
    const std::wstring strServerPort = server.strPort.empty() ? std::wstring(kHttpsPort) : server.strPort;
    bSameSite = !url.strHost.empty() && SameText(url.strHost, server.strHost) && strUrlPort == strServerPort;
  }
  // The query may hold a ticket or a password: only what comes before it is traced.
  const std::wstring strUrl = lpszUrl;
  KX_TRACE_DETAIL("COAuthManager::IsLoginedSite", KX_NAMED("(LPCTSTR)strSiteUrl", strSiteUrl.GetString()),
                  KX_NAMED("lpszUrl", strUrl.substr(0, strUrl.find_first_of(L"?#"))), KX_VAR(bSameSite));
  return bSameSite;
}
