// ShellOpenUrl, OpenUrlWithParams and OpenUrlInDefaultBrowser.
#include <cstdarg>

#include "network/browser/browser_launch.h"
#include "network/browser/launch_args.h"
#include "network/browser/proxy_info.h"

namespace {

constexpr WORD kBrowserPathUnits = MAX_PATH;

}  // namespace

bool ShellOpenUrl(const wchar_t* url) {
  wchar_t browser[kBrowserPathUnits] = {};
  if (!GetDefaultBrowserPath(browser, kBrowserPathUnits)) browser[0] = L'\0';
  return kx::network::LaunchWebUrl(browser, url);
}

bool OpenUrlWithParams(const wchar_t* base, const wchar_t* name, ...) {
  if (!base) return false;
  std::wstring url = base;
  va_list args;
  va_start(args, name);
  const wchar_t* separator = L"?";
  for (const wchar_t* pairName = name; pairName; pairName = va_arg(args, const wchar_t*)) {
    const wchar_t* value = va_arg(args, const wchar_t*);
    if (!value) break;
    url.append(separator).append(pairName).append(L"=").append(value);
    separator = L"&";
  }
  va_end(args);
  return ShellOpenUrl(url.c_str());
}

BOOL OpenUrlInDefaultBrowser(std::wstring url) {
  CProxyInfo info;
  int type = 0;
  CStringEx path;
  CStringEx version;
  info.GetDefaultBrowser(type, path, version);
  return kx::network::LaunchWebUrl(path.GetString(), url.c_str());
}
