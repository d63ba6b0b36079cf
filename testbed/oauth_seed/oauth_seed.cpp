// kx_oauth_seed: puts a user's OAuth tokens into the suite's per-user store, as another plug-in of
// the suite would after its sign-in, so that the module's own roads can use and refresh them.
//
//   kx_oauth_seed sign-in SITE_URL USER   asks the test site for USER's tokens (its control
//                                         interface, without a grant), stores them for SITE_URL,
//                                         makes SITE_URL the signed-in site and turns OAuth on
//   kx_oauth_seed expire SITE_URL         has the test site treat every token of the site as
//                                         expired
//
// Exit code 0 on success. Talks to the test site over HTTPS with WinHTTP, trusting what the
// prefix trusts.
#include <windows.h>

#include <winhttp.h>

#include <cstdio>
#include <memory>
#include <string>

#include "foundation/crypto/encode_api.h"
#include "network/oauth/oauth_api_response_check.h"
#include "network/oauth/oauth_data_model.h"

namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr DWORD kTimeoutMs = 15000;

struct CInternetCloser {
  void operator()(HINTERNET handle) const { ::WinHttpCloseHandle(handle); }
};
using CInternet = std::unique_ptr<void, CInternetCloser>;

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(units > 0 ? units : 0, L'\0');
  if (units > 0)
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

// POSTs the JSON body to PATH on the site's origin; the status (0 without a reply) and the body.
DWORD Post(const std::wstring& host, INTERNET_PORT port, const std::wstring& path, const std::string& json,
           std::string& reply) {
  CInternet session(::WinHttpOpen(L"kx_oauth_seed", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return 0;
  ::WinHttpSetTimeouts(session.get(), kTimeoutMs, kTimeoutMs, kTimeoutMs, kTimeoutMs);
  CInternet connection(::WinHttpConnect(session.get(), host.c_str(), port, 0));
  if (!connection) return 0;
  CInternet request(::WinHttpOpenRequest(connection.get(), L"POST", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                         WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
  if (!request) return 0;
  constexpr wchar_t kHeaders[] = L"Content-Type: application/json\r\n";
  if (!::WinHttpSendRequest(request.get(), kHeaders, static_cast<DWORD>(-1L), const_cast<char*>(json.data()),
                            static_cast<DWORD>(json.size()), static_cast<DWORD>(json.size()), 0) ||
      !::WinHttpReceiveResponse(request.get(), nullptr)) {
    return 0;
  }
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!::WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return 0;
  }
  for (;;) {
    char buffer[4096];
    DWORD read = 0;
    if (!::WinHttpReadData(request.get(), buffer, sizeof(buffer), &read) || read == 0) break;
    reply.append(buffer, read);
  }
  return status;
}

int Fail(const char* what) {
  std::fprintf(stderr, "kx_oauth_seed: %s\n", what);
  return 1;
}

int Run(int argc, wchar_t** argv) {
  if (argc < 3) return Fail("usage: kx_oauth_seed sign-in SITE_URL USER | expire SITE_URL");
  const std::wstring command = argv[1];
  const std::wstring siteUrl = argv[2];
  CStringEx server;
  CStringEx siteName;
  CEncodeApi::ParseSiteUrl(CStringEx(siteUrl.c_str()), server, siteName);
  URL_COMPONENTS parts{sizeof(parts)};
  wchar_t host[256];
  parts.lpszHostName = host;
  parts.dwHostNameLength = ARRAYSIZE(host);
  if (siteName.GetLength() == 0 || !::WinHttpCrackUrl(siteUrl.c_str(), 0, 0, &parts)) {
    return Fail("SITE_URL must be https://host[:port]/sitename");
  }
  const std::wstring control = L"/_kx/sites/" + std::wstring(siteName.GetString());
  std::string reply;
  if (command == L"expire") {
    return Post(host, parts.nPort, control + L"/expire-tokens", "{}", reply) == 200
               ? 0
               : Fail("the site refused");
  }
  if (command != L"sign-in" || argc < 4) return Fail("usage: kx_oauth_seed sign-in SITE_URL USER");
  std::string user;
  for (const wchar_t* c = argv[3]; *c; ++c) user += static_cast<char>(*c);
  if (Post(host, parts.nPort, control + L"/tokens", "{\"user\": \"" + user + "\"}", reply) != 201) {
    return Fail("the site gave no tokens");
  }
  const OAuthApiResult result = COAuthApiResponseCheck::ParseResponse(Wide(reply).c_str());
  if (result.m_Info.m_strAccessToken.empty()) return Fail("the site's reply holds no access token");
  ::RegSetKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SiteName", REG_SZ, siteUrl.c_str(),
                    static_cast<DWORD>((siteUrl.size() + 1) * sizeof(wchar_t)));
  const DWORD on = 1;
  ::RegSetKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SupportOAuth", REG_DWORD, &on, sizeof(on));
  COAuthDataModel model;
  if (!model.SetTokenInfo(result.m_Info, CStringEx(siteUrl.c_str())))
    return Fail("the tokens were not stored");
  std::printf("stored the tokens of %s for %ls (the access token: %zu characters)\n", user.c_str(),
              siteUrl.c_str(), result.m_Info.m_strAccessToken.size());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  try {
    return Run(argc, argv);
  } catch (...) {
    return Fail("unexpected failure");
  }
}
