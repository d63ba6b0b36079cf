// CProxyInfo: the Internet Explorer proxy settings, and the proxy question that reports nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "network/browser/browser_fixtures.h"
#include "network/browser/proxy_info.h"

namespace {

using kx::test::CPrivateUserHive;

constexpr wchar_t kInternetSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

TEST(IEProxyInfo, ReadsTheCurrentUsersSettings) {
  const struct {
    const char* name;
    int enable;                 // -1: no ProxyEnable value
    const wchar_t* server;      // NULL: no value
    const wchar_t* bypass;      // NULL: no value
    const wchar_t* autoConfig;  // NULL: no value
    BOOL result;
    int type;
    const wchar_t* proxy;
    const wchar_t* byPass;
    const wchar_t* autoConfigUrl;
  } cases[] = {
      {"host and port", 1, L"host:8080", L"<local>", nullptr, TRUE, 1, L"http=host:8080", L"<local>", L""},
      {"a scheme list is kept", 1, L"http=a:1;https=b:2", nullptr, nullptr, TRUE, 1, L"http=a:1;https=b:2",
       L"", L""},
      {"socks only", 1, L"socks=s:1080", nullptr, nullptr, TRUE, 1, L"socks=s:1080", L"", L""},
      {"disabled proxy", 0, L"host:8080", L"<local>", nullptr, FALSE, 0, L"", L"", L""},
      {"auto-configuration alone", -1, nullptr, nullptr, L"http://wpad/wpad.dat", TRUE, 0, L"", L"",
       L"http://wpad/wpad.dat"},
      {"enabled without server", 1, nullptr, nullptr, nullptr, FALSE, 1, L"", L"", L""},
      {"nothing", -1, nullptr, nullptr, nullptr, FALSE, 0, L"", L"", L""},
  };
  for (const auto& c : cases) {
    const CPrivateUserHive hive;
    ASSERT_TRUE(hive.IsActive());
    if (c.enable >= 0) hive.SetDword(kInternetSettings, L"ProxyEnable", static_cast<DWORD>(c.enable));
    if (c.server) hive.SetString(kInternetSettings, L"ProxyServer", c.server);
    if (c.bypass) hive.SetString(kInternetSettings, L"ProxyOverride", c.bypass);
    if (c.autoConfig) hive.SetString(kInternetSettings, L"AutoConfigURL", c.autoConfig);
    CProxyInfo info;
    EXPECT_EQ(info.GetIEProxyInfo(), c.result) << c.name;
    EXPECT_EQ(info.GetProxyType(), c.type) << c.name;
    EXPECT_EQ(std::wstring(info.m_strProxy.GetString()), c.proxy) << c.name;
    EXPECT_EQ(std::wstring(info.m_strByPass.GetString()), c.byPass) << c.name;
    EXPECT_EQ(std::wstring(info.m_strAutoConfigUrl.GetString()), c.autoConfigUrl) << c.name;
  }
}

TEST(ProxyInfo, GetProxyInfoReportsNothingEvenWithSettings) {
  const CPrivateUserHive hive;
  ASSERT_TRUE(hive.IsActive());
  hive.SetDword(kInternetSettings, L"ProxyEnable", 1);
  hive.SetString(kInternetSettings, L"ProxyServer", L"host:8080");
  CProxyInfo info;
  ASSERT_TRUE(info.GetIEProxyInfo());
  CStringEx autoConfig = L"a";
  CStringEx proxy = L"p";
  CStringEx bypass = L"b";
  int type = 9;
  EXPECT_FALSE(info.GetProxyInfo(autoConfig, proxy, bypass, type));
  EXPECT_EQ(std::wstring(autoConfig.GetString()), L"a");
  EXPECT_EQ(std::wstring(proxy.GetString()), L"p");
  EXPECT_EQ(std::wstring(bypass.GetString()), L"b");
  EXPECT_EQ(type, 9);
}

}  // namespace
