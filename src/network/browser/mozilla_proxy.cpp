// CProxyInfo: Firefox's profile folder and proxy preferences.
#include <windows.h>

#include <shlobj.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "foundation/trace/trace.h"
#include "network/browser/owned_file.h"
#include "network/browser/profile.h"
#include "network/browser/proxy_info.h"
#include "platform/unique_resource.h"

namespace {

constexpr size_t kProfileListBytes = 16384;
constexpr int kProxyTypeManual = 1;
constexpr int kProxyTypeAutoConfig = 2;
constexpr int kProxyTypeUnset = 5;
constexpr long kSocksVersion5 = 5;

// The decimal value of a preference, clamped to int; 0 when it holds no number.
int DecimalValue(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Appends "label" host[:port]";" when the host preference is present.
void AppendProxy(CStringEx& proxy, const CProfile& profile, const wchar_t* label, const char* hostName,
                 const char* portName) {
  const char* host = profile.GetValue(hostName);
  if (!host) return;
  proxy += label;
  proxy += CStringEx(host);
  if (const char* port = profile.GetValue(portName)) {
    proxy += L':';
    proxy += CStringEx(port);
  }
  proxy += L';';
}

}  // namespace

BOOL CProxyInfo::GetMozillaFolder(CStringEx& strFolder, BOOL bWithRegistryFile) {
  char path[MAX_PATH] = {};
  bool found = false;
  kx::platform::CCoTaskMem<ITEMIDLIST> items;
  if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, items.Put())) && items) {
    found = ::SHGetPathFromIDListA(items.Get(), path) != FALSE;
  }
  if (found) {
    strFolder = path;
  } else {
    const UINT units = ::GetWindowsDirectoryA(path, MAX_PATH);
    if (units == 0 || units >= MAX_PATH) return FALSE;
    strFolder = path;
  }
  if (m_nBrowserType == kx::network::kBrowserFirefox) CStringEx::PathAppend(strFolder, L"Mozilla");
  if (bWithRegistryFile) CStringEx::PathAppend(strFolder, L"registry.dat");
  return TRUE;
}

BOOL CProxyInfo::GetMozillaProfile(CStringEx& strPath) {
  if (m_nBrowserType != kx::network::kBrowserFirefox) return FALSE;
  CStringEx folder;
  if (!GetMozillaFolder(folder, FALSE)) return FALSE;
  strPath = folder;
  CStringEx listPath = folder;
  CStringEx::PathAppend(listPath, L"firefox\\profiles.ini");
  if (const kx::network::CFilePtr list = kx::network::OpenAnsiPath(listPath, "r")) {
    const std::unique_ptr<char[]> text(new (std::nothrow) char[kProfileListBytes]());
    if (!text) return FALSE;
    std::fread(text.get(), 1, kProfileListBytes - 1, list.get());
    const char* entry = std::strstr(text.get(), "Path=");
    const char* lineEnd = entry ? std::strchr(entry, '\n') : nullptr;
    if (lineEnd) {
      const std::string relative(entry + std::strlen("Path="), lineEnd);
      CStringEx::PathAppend(strPath, L"firefox");
      CStringEx::PathAppend(strPath, CStringEx(relative.c_str()));
    }
  }
  CStringEx::PathAppend(strPath, L"prefs.js");
  return TRUE;
}

BOOL CProxyInfo::GetNSProxyInfo() {
  CStringEx prefsPath;
  if (!GetMozillaProfile(prefsPath)) {
    KX_TRACE_DETAIL("CProxyInfo::GetNSProxyInfo--GetMozillaProfile--error");
    return FALSE;
  }
  const std::unique_ptr<char[]> ansiPrefsPath(WideToAnsi(prefsPath));
  const CProfile profile(ansiPrefsPath.get());
  const char* type = profile.GetValue("network.proxy.type");
  KX_TRACE_DETAIL("CProxyInfo::GetNSProxyInfo--network.proxy.type", KX_NAMED("type", type ? type : ""));
  m_nProxyType = type ? DecimalValue(type) : kProxyTypeUnset;
  if (m_nProxyType == kProxyTypeManual) {
    AppendProxy(m_strProxy, profile, L"http=", "network.proxy.http", "network.proxy.http_port");
    AppendProxy(m_strProxy, profile, L"https=", "network.proxy.ssl", "network.proxy.ssl_port");
    const char* socksVersion = profile.GetValue("network.proxy.socks_version");
    const bool socks5 = socksVersion && std::strtol(socksVersion, nullptr, 10) == kSocksVersion5;
    AppendProxy(m_strProxy, profile, socks5 ? L"socks5=" : L"socks=", "network.proxy.socks",
                "network.proxy.socks_port");
  } else if (m_nProxyType == kProxyTypeAutoConfig) {
    if (const char* url = profile.GetValue("network.proxy.autoconfig_url")) m_strAutoConfigUrl = url;
    m_strAutoConfigUrl.Replace(L":///", L"://");
  }
  return TRUE;
}
