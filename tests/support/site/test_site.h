// The test site as the tests reach it besides the code under test: its origin, and its control
// interface under /_kx/ (scripts, resets, the request log), spoken through plain WinINet.
#pragma once

#include <windows.h>

#include <json/json.h>

#include <string>

namespace kx::test {

std::wstring SiteOrigin();                     // KX_SITE_URL, e.g. https://localhost:8443
std::wstring SiteServer();                     // "localhost:8443"
std::string Narrow(const std::wstring& text);  // UTF-8
std::wstring Wide(const std::string& text);    // from UTF-8

// One request to the control interface; the status (0 on failure), the reply's JSON (null when it
// is none) and its text.
DWORD SiteControl(const wchar_t* verb, const std::wstring& path, const std::string& json,
                  Json::Value* reply = nullptr, std::string* text = nullptr);
// POST /_kx/scripts; true when the site took it.
bool AddSiteScript(const std::string& json);
// DELETE /_kx/scripts.
void ClearSiteScripts();
// POST /_kx/reset.
void ResetSite();
// The requests received for that path since the start or the last reset, oldest first.
Json::Value SiteRequests(const std::wstring& path);

}  // namespace kx::test
