// CHttpBase: the base of the blocking request object. It opens the root internet handle with the
// system's proxy settings and the user agent "Tavro Quenlink Http Agent - Win/<version>", and
// holds a network-call record of which it fills only the proxy text and the browser type.
#pragma once

#include <windows.h>

#include <wininet.h>

#include "network/http/net_telemetry.h"

class CHttpBase {
 public:
  CHttpBase() = default;
  virtual ~CHttpBase() = default;
  CHttpBase(const CHttpBase&) = delete;
  CHttpBase& operator=(const CHttpBase&) = delete;

  // A new root handle, which the caller owns; NULL on failure.
  HINTERNET OpenInternetEx();

  static void SetManualFlag(HINTERNET hInternet, const wchar_t* lpszProxyServer, const wchar_t* lpszBypass);
  static void SetProxyAutoConfigURLFlag(HINTERNET hInternet, const wchar_t* lpszUrl);

 protected:
  CNetTelemetry m_telemetry;
};
