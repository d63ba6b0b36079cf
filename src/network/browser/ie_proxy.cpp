// CProxyInfo: the Internet Explorer proxy settings of the current user.
#include "foundation/system/registry.h"
#include "network/browser/proxy_info.h"

namespace {

constexpr wchar_t kInternetSettingsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr int kProxyTypeManual = 1;
// A proxy list that names none of these applies to http only.
constexpr const wchar_t* kSchemePrefixes[] = {L"ftp=", L"gopher=", L"http=", L"https=", L"socks="};

bool NamesAScheme(const CStringEx& proxy) {
  for (const wchar_t* prefix : kSchemePrefixes) {
    if (proxy.Find(prefix) >= 0) return true;
  }
  return false;
}

}  // namespace

BOOL CProxyInfo::GetIEProxyInfo() {
  DWORD dwEnabled = 0;
  if (GetRegDWORD(HKEY_CURRENT_USER, kInternetSettingsKey, L"ProxyEnable", &dwEnabled) && dwEnabled != 0) {
    m_nProxyType = kProxyTypeManual;
    CStringEx server;
    if (GetRegString(HKEY_CURRENT_USER, kInternetSettingsKey, L"ProxyServer", server)) {
      m_strProxy = NamesAScheme(server) ? CStringEx() : CStringEx(L"http=");
      m_strProxy += server;
    }
    CStringEx bypass;
    if (GetRegString(HKEY_CURRENT_USER, kInternetSettingsKey, L"ProxyOverride", bypass)) m_strByPass = bypass;
  }
  CStringEx autoConfigUrl;
  if (GetRegString(HKEY_CURRENT_USER, kInternetSettingsKey, L"AutoConfigURL", autoConfigUrl))
    m_strAutoConfigUrl = autoConfigUrl;
  return m_strProxy.GetLength() > 0 || m_strByPass.GetLength() > 0 || m_strAutoConfigUrl.GetLength() > 0;
}
