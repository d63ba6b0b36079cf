#include "support/site/test_site.h"

#include <wininet.h>

#include <cwchar>
#include <memory>
#include <utility>

namespace kx::test {

namespace {

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  const DWORD length = ::GetEnvironmentVariableW(name, value, ARRAYSIZE(value));
  return length > 0 && length < ARRAYSIZE(value) ? std::wstring(value, length) : std::wstring();
}

struct InternetClose {
  void operator()(HINTERNET h) const { ::InternetCloseHandle(h); }
};
using CNet = std::unique_ptr<void, InternetClose>;

}  // namespace

std::wstring SiteOrigin() { return Environment(L"KX_SITE_URL"); }

std::wstring SiteServer() {
  const std::wstring origin = SiteOrigin();
  const size_t start = origin.find(L"://");
  return start == std::wstring::npos ? origin : origin.substr(start + 3);
}

std::string Narrow(const std::wstring& text) {
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes, nullptr,
                        nullptr);
  return out;
}

std::wstring Wide(const std::string& text) {
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(units > 0 ? units : 0), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), units);
  return out;
}

DWORD SiteControl(const wchar_t* verb, const std::wstring& path, const std::string& json, Json::Value* reply,
                  std::string* text) {
  URL_COMPONENTSW parts{};
  wchar_t host[256] = {};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = ARRAYSIZE(host);
  const std::wstring origin = SiteOrigin();
  if (!::InternetCrackUrlW(origin.c_str(), 0, 0, &parts)) return 0;
  CNet session(::InternetOpenW(L"kx-tests-site-control", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  CNet connection(session ? ::InternetConnectW(session.get(), host, parts.nPort, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0)
                          : nullptr);
  CNet request(connection ? ::HttpOpenRequestW(connection.get(), verb, path.c_str(), nullptr, nullptr,
                                               nullptr, INTERNET_FLAG_SECURE | INTERNET_FLAG_RELOAD, 0)
                          : nullptr);
  if (!request) return 0;
  const wchar_t headers[] = L"Content-Type: application/json\r\n";
  if (!::HttpSendRequestW(request.get(), headers, static_cast<DWORD>(std::wcslen(headers)),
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
  if (reply && !Json::Reader().parse(body, *reply)) *reply = Json::Value();
  if (text) *text = std::move(body);
  return status;
}

bool AddSiteScript(const std::string& json) { return SiteControl(L"POST", L"/_kx/scripts", json) == 201; }
void ClearSiteScripts() { SiteControl(L"DELETE", L"/_kx/scripts", {}); }
void ResetSite() { SiteControl(L"POST", L"/_kx/reset", "{}"); }

Json::Value SiteRequests(const std::wstring& path) {
  Json::Value reply;
  SiteControl(L"GET", L"/_kx/requests?path=" + path, {}, &reply);
  return reply["requests"];
}

}  // namespace kx::test
