// The test site's control interface, as the toggle-fetch tests use it: site profiles, scripted
// replies and the log of received requests. Spoken through plain WinINet, apart from the code under
// test.
#pragma once

#include <windows.h>

#include <json/json.h>

#include <string>

namespace kx::test {

std::wstring SiteOrigin();  // KX_SITE_URL, e.g. https://localhost:8443
// One request to the control interface (path under the origin); the status, 0 on failure.
DWORD SiteControl(const wchar_t* verb, const std::wstring& path, const std::string& json,
                  Json::Value* reply = nullptr);
// The requests that the site received for that path, oldest first.
Json::Value SiteRequests(const std::wstring& path);
// A site name of its own for each call ("acme" -> "acme-cache<pid>x<n>").
std::wstring FreshSite(const std::wstring& profile);

}  // namespace kx::test
