#include "common/site.h"

#include <wininet.h>

#include <vector>

namespace kx::bench {
namespace {

class CInternet {
 public:
  explicit CInternet(HINTERNET handle) : m_handle(handle) {}
  ~CInternet() {
    if (m_handle) ::InternetCloseHandle(m_handle);
  }
  CInternet(const CInternet&) = delete;
  CInternet& operator=(const CInternet&) = delete;
  HINTERNET Get() const { return m_handle; }
  explicit operator bool() const { return m_handle != nullptr; }

 private:
  HINTERNET m_handle;
};

constexpr DWORD kReadChunk = 65536;
constexpr wchar_t kJsonHeaders[] = L"Content-Type: application/json\r\n";

}  // namespace

std::wstring SiteOrigin() {
  wchar_t value[512];
  const DWORD length = ::GetEnvironmentVariableW(L"KX_SITE_URL", value, ARRAYSIZE(value));
  return length && length < ARRAYSIZE(value) ? std::wstring(value, length) : std::wstring();
}

DWORD BareRequest(const wchar_t* verb, const std::wstring& url, const std::string& body,
                  const wchar_t* headers, std::string* reply) {
  URL_COMPONENTSW parts{sizeof(parts)};
  wchar_t host[256] = {};
  std::vector<wchar_t> path(url.size() + 1);
  parts.lpszHostName = host;
  parts.dwHostNameLength = ARRAYSIZE(host);
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = static_cast<DWORD>(path.size());
  std::vector<wchar_t> extra(url.size() + 1);
  parts.lpszExtraInfo = extra.data();
  parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
  if (!::InternetCrackUrlW(url.c_str(), 0, 0, &parts)) return 0;
  const std::wstring object = std::wstring(path.data()) + extra.data();
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

  const CInternet session(::InternetOpenW(L"kxSSO bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!session) return 0;
  const CInternet connection(
      ::InternetConnectW(session.Get(), host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return 0;
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI;
  if (secure) flags |= INTERNET_FLAG_SECURE;
  const CInternet request(
      ::HttpOpenRequestW(connection.Get(), verb, object.c_str(), nullptr, nullptr, nullptr, flags, 0));
  if (!request) return 0;
  if (!::HttpSendRequestW(request.Get(), headers, headers ? static_cast<DWORD>(-1L) : 0,
                          body.empty() ? nullptr : const_cast<char*>(body.data()),
                          static_cast<DWORD>(body.size()))) {
    return 0;
  }
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!::HttpQueryInfoW(request.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                        nullptr))
    return 0;
  std::vector<char> chunk(kReadChunk);
  for (;;) {
    DWORD read = 0;
    if (!::InternetReadFile(request.Get(), chunk.data(), kReadChunk, &read)) return 0;
    if (read == 0) break;
    if (reply) reply->append(chunk.data(), read);
  }
  return status;
}

DWORD SiteControl(const wchar_t* method, const std::wstring& path, const std::string& json,
                  std::string* reply) {
  const std::wstring origin = SiteOrigin();
  if (origin.empty()) return 0;
  return BareRequest(method, origin + L"/_kx/" + path, json, json.empty() ? nullptr : kJsonHeaders, reply);
}

}  // namespace kx::bench
