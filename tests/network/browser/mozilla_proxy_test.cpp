// CProxyInfo: Firefox's folder, profile and proxy preferences, in an application-data folder of
// the test.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "network/browser/browser_fixtures.h"
#include "network/browser/proxy_info.h"

namespace {

using kx::test::CPrivateUserHive;
using kx::test::CTempDir;
using kx::test::CTraceFile;

constexpr wchar_t kUserShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

void WriteText(const std::wstring& path, const std::string& text) {
  std::ofstream(path.c_str(), std::ios::binary) << text;
}

// The user's application-data folder is a folder of the test.
class MozillaProxy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_hive.IsActive());
    m_appData = m_dir.Path();
    m_appData.pop_back();  // without its backslash, as the shell gives it
    m_hive.SetString(kUserShellFolders, L"AppData", m_appData);
    m_hive.SetString(kShellFolders, L"AppData", m_appData);
    ::CreateDirectoryW((m_appData + L"\\Mozilla").c_str(), nullptr);
    ::CreateDirectoryW((m_appData + L"\\Mozilla\\firefox").c_str(), nullptr);
    ::CreateDirectoryW((m_appData + L"\\Mozilla\\firefox\\Profiles").c_str(), nullptr);
    ::CreateDirectoryW(ProfileFolder().c_str(), nullptr);
  }

  std::wstring ProfileFolder() const { return m_appData + L"\\Mozilla\\firefox\\Profiles\\abc.default"; }
  void WriteProfileList() const {
    WriteText(m_appData + L"\\Mozilla\\firefox\\profiles.ini",
              "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default\nIsRelative=1\n"
              "Path=Profiles\\abc.default\nDefault=1\n");
  }

  CPrivateUserHive m_hive;
  CTempDir m_dir;
  std::wstring m_appData;
};

TEST_F(MozillaProxy, FolderIsTheApplicationDataFolderWithMozillaForFirefox) {
  CProxyInfo info;
  CStringEx folder;
  ASSERT_TRUE(info.GetMozillaFolder(folder, FALSE));
  EXPECT_EQ(std::wstring(folder.GetString()), m_appData);
  ASSERT_TRUE(info.GetMozillaFolder(folder, TRUE));
  EXPECT_EQ(std::wstring(folder.GetString()), m_appData + L"\\registry.dat");
  info.m_nBrowserType = kx::network::kBrowserFirefox;
  ASSERT_TRUE(info.GetMozillaFolder(folder, FALSE));
  EXPECT_EQ(std::wstring(folder.GetString()), m_appData + L"\\Mozilla");
  ASSERT_TRUE(info.GetMozillaFolder(folder, TRUE));
  EXPECT_EQ(std::wstring(folder.GetString()), m_appData + L"\\Mozilla\\registry.dat");
}

TEST_F(MozillaProxy, ProfileIsTheFirstListedProfilesPrefsFile) {
  CProxyInfo info;
  CStringEx path;
  EXPECT_FALSE(info.GetMozillaProfile(path));
  info.m_nBrowserType = kx::network::kBrowserFirefox;
  ASSERT_TRUE(info.GetMozillaProfile(path));
  EXPECT_EQ(std::wstring(path.GetString()), m_appData + L"\\Mozilla\\prefs.js");  // no profile list
  WriteProfileList();
  ASSERT_TRUE(info.GetMozillaProfile(path));
  EXPECT_EQ(std::wstring(path.GetString()), ProfileFolder() + L"\\prefs.js");
}

TEST_F(MozillaProxy, ReadsTheProxyPreferences) {
  const struct {
    const char* name;
    const char* prefs;
    int type;
    const wchar_t* proxy;
    const wchar_t* autoConfigUrl;
  } cases[] = {
      {"manual http",
       "user_pref(\"network.proxy.type\", 1);\nuser_pref(\"network.proxy.http\", \"h\");\n"
       "user_pref(\"network.proxy.http_port\", 8080);\n",
       1, L"http=h:8080;", L""},
      {"manual, every kind",
       "user_pref(\"network.proxy.type\", 1);\nuser_pref(\"network.proxy.socks\", \"k\");\n"
       "user_pref(\"network.proxy.socks_port\", 3);\nuser_pref(\"network.proxy.socks_version\", 5);\n"
       "user_pref(\"network.proxy.ssl\", \"s\");\nuser_pref(\"network.proxy.ssl_port\", 2);\n"
       "user_pref(\"network.proxy.http\", \"h\");\n",
       1, L"http=h;https=s:2;socks5=k:3;", L""},
      {"manual socks 4",
       "user_pref(\"network.proxy.type\", 1);\nuser_pref(\"network.proxy.socks\", \"k\");\n", 1, L"socks=k;",
       L""},
      {"auto-configuration",
       "user_pref(\"network.proxy.type\", 2);\n"
       "user_pref(\"network.proxy.autoconfig_url\", \"file:///C:/proxy.pac\");\n",
       2, L"", L"file://C:/proxy.pac"},
      {"system settings",
       "user_pref(\"network.proxy.type\", 4);\nuser_pref(\"network.proxy.http\", \"h\");\n", 4, L"", L""},
      {"no type", "user_pref(\"network.proxy.http\", \"h\");\n", 5, L"", L""},
  };
  WriteProfileList();
  for (const auto& c : cases) {
    WriteText(ProfileFolder() + L"\\prefs.js", c.prefs);
    CProxyInfo info;
    info.m_nBrowserType = kx::network::kBrowserFirefox;
    EXPECT_TRUE(info.GetNSProxyInfo()) << c.name;
    EXPECT_EQ(info.GetProxyType(), c.type) << c.name;
    EXPECT_EQ(std::wstring(info.m_strProxy.GetString()), c.proxy) << c.name;
    EXPECT_EQ(std::wstring(info.m_strAutoConfigUrl.GetString()), c.autoConfigUrl) << c.name;
  }
}

TEST_F(MozillaProxy, OnlyFirefoxHasThesePreferences) {
  const CTraceFile trace;
  CProxyInfo info;
  EXPECT_FALSE(info.GetNSProxyInfo());
  EXPECT_EQ(info.GetProxyType(), 0);
  EXPECT_TRUE(trace.Contains("CProxyInfo::GetNSProxyInfo--GetMozillaProfile--error")) << trace.Text();
}

}  // namespace
