#include "network/http/proxy_options.h"

#include <string>

namespace kx::network {

namespace {

bool Apply(HINTERNET hInternet, INTERNET_PER_CONN_OPTIONW* pOptions, DWORD dwCount) {
  INTERNET_PER_CONN_OPTION_LISTW list{};
  list.dwSize = sizeof(list);
  list.pszConnection = nullptr;
  list.dwOptionCount = dwCount;
  list.pOptions = pOptions;
  if (!::InternetSetOptionW(hInternet, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof(list)))
    return false;
  if (!hInternet) ::InternetSetOptionW(nullptr, INTERNET_OPTION_REFRESH, nullptr, 0);
  return true;
}

}  // namespace

bool SetManualProxy(HINTERNET hInternet, const wchar_t* lpszProxyServer, const wchar_t* lpszBypass) {
  std::wstring server = lpszProxyServer;
  std::wstring bypass = lpszBypass && *lpszBypass ? lpszBypass : L"local";
  INTERNET_PER_CONN_OPTIONW options[3]{};
  options[0].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
  options[0].Value.pszValue = server.data();
  options[1].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
  options[1].Value.pszValue = bypass.data();
  options[2].dwOption = INTERNET_PER_CONN_FLAGS;
  options[2].Value.dwValue = PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY;
  return Apply(hInternet, options, 3);
}

bool SetAutoConfigProxy(HINTERNET hInternet, const wchar_t* lpszUrl) {
  std::wstring url = lpszUrl;
  INTERNET_PER_CONN_OPTIONW options[2]{};
  options[0].dwOption = INTERNET_PER_CONN_AUTOCONFIG_URL;
  options[0].Value.pszValue = url.data();
  options[1].dwOption = INTERNET_PER_CONN_FLAGS;
  options[1].Value.dwValue = PROXY_TYPE_DIRECT | PROXY_TYPE_AUTO_PROXY_URL;
  return Apply(hInternet, options, 2);
}

}  // namespace kx::network
