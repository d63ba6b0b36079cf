#include "network/http/http_base.h"

#include <cstdio>

#include "foundation/trace/trace.h"
#include "network/browser/proxy_info.h"
#include "network/http/proxy_options.h"
#include "network/http/user_agent.h"

HINTERNET CHttpBase::OpenInternetEx() {
  KX_SCOPE("CHttpBase::OpenInternetEx().");
  CStringEx strAutoConfigUrl;
  CStringEx strProxy;
  CStringEx strByPass;
  int nBrowserType = 0;
  CProxyInfo proxyInfo;
  proxyInfo.GetProxyInfo(strAutoConfigUrl, strProxy, strByPass, nBrowserType);
  if (strAutoConfigUrl.GetLength() || strProxy.GetLength()) {
    m_telemetry.m_strProxy.Format(L"%s - %s", strAutoConfigUrl.GetString(), strProxy.GetString());
  } else {
    m_telemetry.m_strProxy.Empty();
  }
  m_telemetry.m_nBrowser = nBrowserType;
  KX_TRACE_INFO("CHttpBase::OpenInternetEx: GetProxyInfo Failed, follow old logic!\n");
  return ::InternetOpenW(kx::network::GetQuenlinkUserAgent().GetString(), INTERNET_OPEN_TYPE_PRECONFIG,
                         nullptr, nullptr, 0);
}

void CHttpBase::SetManualFlag(HINTERNET hInternet, const wchar_t* lpszProxyServer,
                              const wchar_t* lpszBypass) {
  if (!lpszProxyServer || !lpszBypass) {
    KX_TRACE_ERROR("CHttpBase::SetManualFlag: input para is NULL!\n");
    return;
  }
  if (!kx::network::SetManualProxy(hInternet, lpszProxyServer, lpszBypass)) {
    KX_TRACE_ERROR("CHttpBase::SetManualFlag: Error!\n");
  }
}

void CHttpBase::SetProxyAutoConfigURLFlag(HINTERNET hInternet, const wchar_t* lpszUrl) {
  if (!lpszUrl) {
    KX_TRACE_ERROR("CHttpBase::SetProxyAutoConfigURLFlag: input para is NULL!\n");
    return;
  }
  KX_TRACE_DETAIL("Fix TAVRO-8336. Firefox autoconfig script:", KX_VAR(lpszUrl));
  if (!kx::network::SetAutoConfigProxy(hInternet, lpszUrl)) {
    char szError[64] = {};
    std::snprintf(szError, sizeof(szError), "SetProxyAutoConfigURLFlag: Error=0X%lx", ::GetLastError());
    KX_TRACE_ERROR(szError);
  }
}
