#include "site_requests.h"

#include <wininet.h>

#include <atomic>
#include <memory>

#pragma comment(lib, "wininet")

namespace kx::test {

namespace {

struct CloseNet {
  void operator()(HINTERNET handle) const { ::InternetCloseHandle(handle); }
};
using CNet = std::unique_ptr<void, CloseNet>;

}  // namespace

std::wstring SiteOrigin() {
  wchar_t value[512] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"KX_SITE_URL", value, ARRAYSIZE(value));
  return length && length < ARRAYSIZE(value) ? std::wstring(value, length) : std::wstring();
}

DWORD SiteControl(const wchar_t* verb, const std::wstring& path, const std::string& json,
                  Json::Value* reply) {
  URL_COMPONENTSW parts{};
  wchar_t host[256] = {};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = ARRAYSIZE(host);
  const std::wstring origin = SiteOrigin();
  if (!::InternetCrackUrlW(origin.c_str(), 0, 0, &parts)) return 0;
  CNet session(::InternetOpenW(L"kx-tests-cache-control", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  CNet connection(session ? ::InternetConnectW(session.get(), host, parts.nPort, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0)
                          : nullptr);
  CNet request(connection ? ::HttpOpenRequestW(connection.get(), verb, path.c_str(), nullptr, nullptr,
                                               nullptr, INTERNET_FLAG_SECURE | INTERNET_FLAG_RELOAD, 0)
                          : nullptr);
  if (!request) return 0;
  const wchar_t headers[] = L"Content-Type: application/json\r\n";
  if (!::HttpSendRequestW(request.get(), headers, static_cast<DWORD>(wcslen(headers)),
                          const_cast<char*>(json.data()), static_cast<DWORD>(json.size()))) {
    return 0;
  }
  DWORD status = 0;
  DWORD size = sizeof(status);
  ::HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
  std::string body;
  char chunk[4096];
  DWORD read = 0;
  while (::InternetReadFile(request.get(), chunk, sizeof(chunk), &read) && read > 0) body.append(chunk, read);
  if (reply) Json::Reader().parse(body, *reply);
  return status;
}

Json::Value SiteRequests(const std::wstring& path) {
  Json::Value reply;
  SiteControl(L"GET", L"/_kx/requests?path=" + path, {}, &reply);
  return reply["requests"];
}

std::wstring FreshSite(const std::wstring& profile) {
  static std::atomic<unsigned> next{0};
  return profile + L"-cache" + std::to_wstring(::GetCurrentProcessId()) + L"x" + std::to_wstring(++next);
}

}  // namespace kx::test
