// Per-connection proxy settings of an internet handle, for a proxy that the proxy query reports.
// A NULL handle applies them to the process's settings and refreshes them. Any thread.
#pragma once

#include <windows.h>

#include <wininet.h>

namespace kx::network {

// Proxy server and bypass list ("local" for an empty one), direct and proxy allowed. False when
// the option was refused.
bool SetManualProxy(HINTERNET hInternet, const wchar_t* lpszProxyServer, const wchar_t* lpszBypass);
// The auto-configuration URL, direct and auto-configuration allowed. False when refused.
bool SetAutoConfigProxy(HINTERNET hInternet, const wchar_t* lpszUrl);

}  // namespace kx::network
