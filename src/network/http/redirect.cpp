#include "network/http/redirect.h"

#include <shlwapi.h>
#include <wininet.h>

#include <vector>

namespace kx::network {

namespace {

constexpr wchar_t kSchemeMark[] = L"://";
constexpr size_t kSchemeMarkLength = 3;
constexpr wchar_t kAuthorizationName[] = L"authorization";
constexpr DWORD kMaxUrlUnits = INTERNET_MAX_URL_LENGTH * 4;

std::wstring WithScheme(const std::wstring& url) {
  return url.find(kSchemeMark) == std::wstring::npos ? L"http://" + url : url;
}

struct CHostPort {
  std::wstring host;
  INTERNET_PORT port = 0;
  bool valid = false;
};

CHostPort HostPortOf(const std::wstring& url) {
  const std::wstring full = WithScheme(url);
  std::vector<wchar_t> host(full.size() + 1);
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host.data();
  parts.dwHostNameLength = static_cast<DWORD>(host.size());
  CHostPort result;
  if (!::InternetCrackUrlW(full.c_str(), static_cast<DWORD>(full.size()), 0, &parts)) return result;
  result.host.assign(host.data(), parts.dwHostNameLength);
  result.port = parts.nPort;
  result.valid = true;
  return result;
}

}  // namespace

bool IsRedirectStatus(DWORD dwStatus) noexcept {
  switch (dwStatus) {
    case HTTP_STATUS_MOVED:
    case HTTP_STATUS_REDIRECT:
    case HTTP_STATUS_REDIRECT_METHOD:
    case HTTP_STATUS_REDIRECT_KEEP_VERB:
    case HTTP_STATUS_PERMANENT_REDIRECT:
      return true;
    default:
      return false;
  }
}

std::wstring RedirectTarget(const std::wstring& current, const std::wstring& location, bool bHttps) {
  if (location.empty()) return {};
  const std::wstring base = WithScheme(current);
  std::vector<wchar_t> combined(kMaxUrlUnits);
  DWORD units = static_cast<DWORD>(combined.size());
  if (FAILED(::UrlCombineW(base.c_str(), location.c_str(), combined.data(), &units, 0))) return {};
  const std::wstring resolved(combined.data());
  const size_t mark = resolved.find(kSchemeMark);
  const std::wstring rest = mark == std::wstring::npos ? resolved : resolved.substr(mark + kSchemeMarkLength);
  if (rest.empty()) return {};
  return (bHttps ? L"HTTPS://" : L"HTTP://") + rest;
}

bool RedirectKeepsMethod(DWORD dwStatus, const std::wstring& verb) noexcept {
  if (dwStatus == HTTP_STATUS_REDIRECT_METHOD) return false;
  if (dwStatus == HTTP_STATUS_MOVED)
    return ::CompareStringOrdinal(verb.c_str(), -1, L"POST", -1, TRUE) != CSTR_EQUAL;
  return true;
}

bool IsSameHost(const std::wstring& first, const std::wstring& second) {
  const CHostPort a = HostPortOf(first);
  const CHostPort b = HostPortOf(second);
  return a.valid && b.valid && a.port == b.port &&
         ::CompareStringOrdinal(a.host.c_str(), -1, b.host.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::wstring WithoutAuthorizationHeader(const std::wstring& headers) {
  std::wstring kept;
  size_t start = 0;
  while (start < headers.size()) {
    size_t end = headers.find(L"\r\n", start);
    end = end == std::wstring::npos ? headers.size() : end + 2;
    const std::wstring line = headers.substr(start, end - start);
    const size_t colon = line.find(L':');
    std::wstring name = colon == std::wstring::npos ? std::wstring() : line.substr(0, colon);
    while (!name.empty() && (name.back() == L' ' || name.back() == L'\t')) name.pop_back();
    if (::CompareStringOrdinal(name.c_str(), -1, kAuthorizationName, -1, TRUE) != CSTR_EQUAL) kept += line;
    start = end;
  }
  return kept;
}

}  // namespace kx::network
