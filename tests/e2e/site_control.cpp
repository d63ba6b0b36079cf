#include "e2e/site_control.h"

#include <winhttp.h>

#include <memory>

#include "e2e/signin_host.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

struct CInternetCloser {
  void operator()(HINTERNET handle) const { ::WinHttpCloseHandle(handle); }
};
using CInternet = std::unique_ptr<void, CInternetCloser>;

constexpr DWORD kTimeoutMs = 10000;

}  // namespace

DWORD SiteControl(const wchar_t* method, const std::wstring& path, const std::string& json,
                  std::string* reply) {
  const std::wstring origin = TestSiteOrigin();
  URL_COMPONENTS parts{sizeof(parts)};
  wchar_t host[256];
  parts.lpszHostName = host;
  parts.dwHostNameLength = ARRAYSIZE(host);
  if (origin.empty() || !::WinHttpCrackUrl(origin.c_str(), 0, 0, &parts)) return 0;
  CInternet session(::WinHttpOpen(L"kxSSO tests", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return 0;
  ::WinHttpSetTimeouts(session.get(), kTimeoutMs, kTimeoutMs, kTimeoutMs, kTimeoutMs);
  CInternet connection(::WinHttpConnect(session.get(), host, parts.nPort, 0));
  if (!connection) return 0;
  CInternet request(::WinHttpOpenRequest(connection.get(), method, path.c_str(), nullptr, WINHTTP_NO_REFERER,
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
  if (reply != nullptr) {
    reply->clear();
    char buffer[4096];
    DWORD read = 0;
    while (::WinHttpReadData(request.get(), buffer, sizeof(buffer), &read) && read > 0)
      reply->append(buffer, read);
  }
  return status;
}

CProviderSignIn::CProviderSignIn(std::wstring provider, const std::string& user)
    : m_provider(std::move(provider)) {
  m_set = SiteControl(L"PUT", L"/_kx/providers/" + m_provider, "{\"autoSignIn\":\"" + user + "\"}") == 200;
}

CProviderSignIn::~CProviderSignIn() {
  if (m_set) SiteControl(L"PUT", L"/_kx/providers/" + m_provider, "{\"autoSignIn\":\"\"}");
}

int RunSeedTool(const std::wstring& arguments) {
  std::wstring command = L"\"" + BuildDir() + L"testbed\\oauth_seed\\kx_oauth_seed.exe\" " + arguments;
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process)) {
    return -1;
  }
  const kx::platform::CHandle thread(process.hThread);
  const kx::platform::CHandle child(process.hProcess);
  DWORD code = static_cast<DWORD>(-1);
  if (::WaitForSingleObject(child.Get(), 60000) == WAIT_OBJECT_0) ::GetExitCodeProcess(child.Get(), &code);
  return static_cast<int>(code);
}

CSignedInSiteReset::~CSignedInSiteReset() {
  constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
  ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SiteName");
  ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SupportOAuth");
}

}  // namespace kx::test
