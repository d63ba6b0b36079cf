// Opening a request: root handle, connection and request handle for a URL; and the synchronous
// road's send.
#include <string>

#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "network/browser/proxy_info.h"
#include "network/http/http_get.h"
#include "network/http/net_clock.h"
#include "network/http/redirect.h"
#include "network/http/tracking_id.h"
#include "network/http/user_agent.h"

namespace {

// INTERNET_FLAG_RELOAD, INTERNET_FLAG_NO_CACHE_WRITE and INTERNET_FLAG_KEEP_CONNECTION. The
// internet client must not follow redirects itself: the request resolves and checks them.
constexpr DWORD kRequestFlags = 0x84400000 | INTERNET_FLAG_NO_AUTO_REDIRECT;

struct CUrlParts {
  bool valid = false;
  DWORD service = INTERNET_SERVICE_HTTP;
  INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER;
  bool secure = false;
  std::wstring host;
  std::wstring path;  // without its leading "/"
};

CUrlParts SplitUrl(const std::wstring& url) {
  CUrlParts parts;
  std::wstring rest = url;
  const size_t mark = url.find(L"://");
  if (mark != std::wstring::npos) {
    CStringEx scheme(url.substr(0, mark).c_str());
    scheme.MakeLower();
    if (scheme == L"http") {
      parts.service = INTERNET_SERVICE_HTTP;
    } else if (scheme == L"https") {
      parts.port = INTERNET_DEFAULT_HTTPS_PORT;
      parts.secure = true;
    } else if (scheme == L"ftp") {
      parts.service = INTERNET_SERVICE_FTP;
      parts.port = INTERNET_DEFAULT_FTP_PORT;
    } else {
      return parts;
    }
    rest = url.substr(mark + 3);
  }
  const size_t slash = rest.find(L'/');
  parts.host = rest.substr(0, slash);
  if (slash != std::wstring::npos) parts.path = rest.substr(slash + 1);
  const size_t colon = parts.host.find(L':');
  if (colon != std::wstring::npos) {
    parts.port = static_cast<INTERNET_PORT>(_wtoi(parts.host.c_str() + colon + 1));
    parts.host.resize(colon);
  }
  parts.valid = true;
  return parts;
}

}  // namespace

BOOL CHttpGet::Open(const wchar_t* lpszUrl, const wchar_t* lpszProxyUser, const wchar_t* lpszProxyPassword,
                    const wchar_t* lpszVerb) {
  KX_SCOPE("CHttpGet::Open");
  m_strTrackingHeader = GetTrackingIDHeader(lpszUrl, nullptr).GetString();
  m_strOriginalUrl = m_strUrl = lpszUrl ? lpszUrl : L"";
  m_strVerb = lpszVerb ? lpszVerb : L"GET";
  m_strProxyUser = lpszProxyUser ? lpszProxyUser : L"";
  m_strProxyPassword = lpszProxyPassword ? lpszProxyPassword : L"";

  m_telemetry.Reset();
  m_telemetry.m_strFromObj = L"CHttpGet";
  m_telemetry.m_total.start = m_telemetry.m_connect1.start = NowMilliseconds();
  m_hRoot.Reset(OpenInternetEx());
  m_telemetry.m_hInternet = m_hRoot.Get();
  m_telemetry.m_connect1.end = NowMilliseconds();
  return OpenRequest(m_strUrl, m_strVerb);
}

BOOL CHttpGet::OpenRequest(const std::wstring& strUrl, const std::wstring& strVerb) {
  m_hRequest.Reset();
  m_hConnect.Reset();
  const CUrlParts parts = SplitUrl(strUrl);
  const std::wstring object = L"/" + parts.path;
  m_telemetry.m_strHost = parts.host.c_str();
  m_telemetry.m_strApi = object.c_str();
  m_telemetry.m_connect2.start = NowMilliseconds();
  if (!parts.valid || !m_hRoot) return FALSE;

  m_hConnect.Reset(::InternetConnectW(m_hRoot.Get(), parts.host.c_str(), parts.port, nullptr, nullptr,
                                      parts.service, 0, 0));
  if (!m_hConnect) {
    KX_TRACE_ERROR("CHttpGet::Open-InternetConnect", KX_NAMED("dwError", ::GetLastError()));
    return FALSE;
  }
  m_telemetry.m_connect2.end = NowMilliseconds();
  m_telemetry.m_send1.start = NowMilliseconds();
  const DWORD dwFlags = kRequestFlags | (parts.secure ? INTERNET_FLAG_SECURE : 0);
  m_hRequest.Reset(::HttpOpenRequestW(m_hConnect.Get(), strVerb.c_str(), object.c_str(), nullptr, nullptr,
                                      nullptr, dwFlags, 0));
  if (!m_hRequest) {
    KX_TRACE_ERROR("CHttpGet::Open-HttpOpenRequest", KX_NAMED("dwError", ::GetLastError()));
    m_hConnect.Reset();
    return FALSE;
  }
  m_telemetry.m_send1.end = NowMilliseconds();

  if (!m_strProxyUser.empty() && !m_strProxyPassword.empty()) {
    KX_TRACE_DETAIL("CHttpGet::Open-InternetSetOption", KX_NAMED("lpszProxyUser", m_strProxyUser));
    ::InternetSetOptionW(m_hRequest.Get(), INTERNET_OPTION_PROXY_USERNAME,
                         const_cast<wchar_t*>(m_strProxyUser.c_str()),
                         static_cast<DWORD>(m_strProxyUser.size()));
    ::InternetSetOptionW(m_hRequest.Get(), INTERNET_OPTION_PROXY_PASSWORD,
                         const_cast<wchar_t*>(m_strProxyPassword.c_str()),
                         static_cast<DWORD>(m_strProxyPassword.size()));
  }
  return TRUE;
}

BOOL CHttpGet::WriteSimple(const void* pBody, DWORD dwLength) {
  // The internet client follows no redirect itself (kRequestFlags): the synchronous road follows
  // them here, by the rules of the worker's road, within the same number of passes.
  for (int nPass = 1; m_hRequest; ++nPass) {
    const std::wstring headers = SendHeaders();
    const bool bWithBody = m_bSendBody && pBody;
    if (!::HttpSendRequestW(m_hRequest.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                            bWithBody ? const_cast<void*>(pBody) : nullptr, bWithBody ? dwLength : 0)) {
      KX_TRACE_ERROR("HttpSendRequest error ", KX_NAMED("dwError", ::GetLastError()));
      return FALSE;
    }
    DWORD dwStatus = 0;
    DWORD dwSize = sizeof(dwStatus);
    ::HttpQueryInfoW(m_hRequest.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &dwStatus, &dwSize,
                     nullptr);
    if (kx::network::IsRedirectStatus(dwStatus) && nPass < kx::network::kMaxRequestPasses &&
        FollowRedirect(dwStatus)) {
      continue;
    }
    SetHttpStatus(dwStatus);
    KX_TRACE_DETAIL("CHttpGet::WriteSimple", KX_VAR(dwStatus));
    m_telemetry.Reset();
    return dwStatus == HTTP_STATUS_OK;
  }
  return FALSE;
}

HINTERNET CHttpGet::OpenInternetEx() {
  KX_TRACE_DETAIL("ChttpGet::OpenInternetEx");
  CStringEx strAutoConfigUrl;
  CStringEx strProxy;
  CStringEx strByPass;
  int btType = 0;
  CProxyInfo proxyInfo;
  proxyInfo.GetProxyInfo(strAutoConfigUrl, strProxy, strByPass, btType);
  KX_TRACE_DETAIL("CHttpGet::Open--proxyInfo.GetProxyInfo", KX_VAR(btType),
                  KX_NAMED("strByPass.c_str()", strByPass.GetString()),
                  KX_NAMED("strProxy.c_str()", strProxy.GetString()),
                  KX_NAMED("strAutoConfigUrl.c_str()", strAutoConfigUrl.GetString()));
  if (strAutoConfigUrl.GetLength() || strProxy.GetLength()) {
    m_telemetry.m_strProxy.Format(L"%s - %s", strAutoConfigUrl.GetString(), strProxy.GetString());
  } else {
    m_telemetry.m_strProxy.Empty();
  }
  m_telemetry.m_nBrowser = btType;
  KX_TRACE_DETAIL("That is the other browser call ----chrome");
  return ::InternetOpenW(GetHttpUserAgent().GetString(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}
