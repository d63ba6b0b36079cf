// Proxy set-up of the asynchronous request, for a proxy that the proxy query reports.
#include "foundation/trace/trace.h"
#include "network/http/http_get.h"
#include "network/http/proxy_options.h"

void CHttpGet::SetManualFlag(HINTERNET hInternet, const wchar_t* lpszProxyServer, const wchar_t* lpszBypass) {
  if (!lpszProxyServer || !lpszBypass) {
    KX_TRACE_ERROR("CHttpGet::SetManualFlag: input para is NULL!\n");
    return;
  }
  KX_TRACE_DETAIL("lpszProxyServer is", KX_VAR(lpszProxyServer));
  if (!kx::network::SetManualProxy(hInternet, lpszProxyServer, lpszBypass)) {
    KX_TRACE_ERROR("SetManualFlag: Error", KX_NAMED("dwError", ::GetLastError()));
  }
}

void CHttpGet::SetProxyAutoConfigURLFlag(HINTERNET hInternet, const wchar_t* lpszUrl) {
  if (!lpszUrl) {
    KX_TRACE_ERROR("CHttpGet::SetProxyAutoConfigURLFlag: input para is NULL!\n");
    return;
  }
  KX_TRACE_DETAIL("Fix TAVRO-8336. AutoConfigURL is", KX_VAR(lpszUrl));
  if (!kx::network::SetAutoConfigProxy(hInternet, lpszUrl)) {
    KX_TRACE_ERROR("SetProxyAutoConfigURLFlag: Error", KX_NAMED("dwError", ::GetLastError()));
  }
}
