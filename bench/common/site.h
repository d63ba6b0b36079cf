// The test site over plain WinINet: the bare request that the network floors consist of, and the
// site's control interface (JSON under /_kx/), which the benchmarks use to script replies and to
// read back what the module sent.
#pragma once

#include <windows.h>

#include <string>

namespace kx::bench {

// The site's origin ("https://localhost:PORT") from KX_SITE_URL; empty when unset.
std::wstring SiteOrigin();

// One request from a fresh internet session to URL: open, connect, send, read the whole reply,
// close. The HTTP status, or 0 when no reply came; the body's bytes go to *reply when given.
DWORD BareRequest(const wchar_t* verb, const std::wstring& url, const std::string& body,
                  const wchar_t* headers = nullptr, std::string* reply = nullptr);

// The control interface: METHOD /_kx/PATH with a JSON body.
DWORD SiteControl(const wchar_t* method, const std::wstring& path, const std::string& json,
                  std::string* reply = nullptr);

}  // namespace kx::bench
