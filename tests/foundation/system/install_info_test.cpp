#include "foundation/system/install_info.h"

#include <gtest/gtest.h>
#include <kxsso/settings.h>

#include <string>

#include "platform/unique_resource.h"
#include "registry_fixture.h"
#include "support/fixtures.h"

namespace {

using kx::test::CSavedValue;
using kx::test::CTempDir;

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kPolicyKey[] = L"SOFTWARE\\Policies\\BrelmTavro";
constexpr wchar_t kPolicyLanguage[] = L"FEATURE_TAVRO_MEETINGS_DESKTOP_LANGUAGE";

void WriteFile(const std::wstring& path, const std::string& text) {
  kx::platform::CHandle file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
}

// The plug-in folder pointed at a temporary folder, and no build number stored anywhere.
class InstallInfo : public testing::Test {
 protected:
  InstallInfo() {
    m_machinePath.Remove();
    m_userPath.SetString(m_dir.Path());
    m_userBuild.Remove();
    m_machineBuild.Remove();
  }
  std::wstring KXXml() const { return m_dir.File(L"KX.xml"); }

  CTempDir m_dir;
  CSavedValue m_machinePath{HKEY_LOCAL_MACHINE, kPluginsKey, L"Path", KEY_WOW64_32KEY};
  CSavedValue m_userPath{HKEY_CURRENT_USER, kPluginsKey, L"Path"};
  CSavedValue m_userBuild{HKEY_CURRENT_USER, kPluginsKey, L"BuildNumber"};
  CSavedValue m_machineBuild{HKEY_LOCAL_MACHINE, kPluginsKey, L"BuildNumber", KEY_WOW64_32KEY};
};

TEST_F(InstallInfo, ThePluginFolderIsTheMachineValueElseTheUsers) {
  wchar_t folder[MAX_PATH] = {};
  ASSERT_TRUE(KXCommonClass::GetPluginsPath(folder, MAX_PATH));
  EXPECT_EQ(std::wstring(folder), m_dir.Path());
  ASSERT_TRUE(KXCommonClass::SetPluginsPath(L"C:\\Machine\\Plugins"));
  ASSERT_TRUE(KXCommonClass::GetPluginsPath(folder, MAX_PATH));
  EXPECT_STREQ(folder, L"C:\\Machine\\Plugins");
  EXPECT_FALSE(KXCommonClass::SetPluginsPath(nullptr));
  m_machinePath.Remove();
  m_userPath.Remove();
  EXPECT_FALSE(KXCommonClass::GetPluginsPath(folder, MAX_PATH));
}

TEST_F(InstallInfo, TheBuildNumberOfKXXmlComesFirst) {
  m_userBuild.SetString(L"9.9.9.9");
  WriteFile(KXXml(), "<KX><VersionInfo><CurrentVersion>41.7.2.15</CurrentVersion></VersionInfo></KX>");
  CStringEx build;
  ASSERT_TRUE(KXCommonClass::GetBuildNumber(build));
  EXPECT_STREQ(build.GetString(), L"41.7.2.15");
  CStringEx version;
  ASSERT_TRUE(KXCommonClass::GetVersionFromKXXml(version));
  EXPECT_STREQ(version.GetString(), L"41.7.2.15");
}

TEST_F(InstallInfo, TheRegistryGivesTheBuildNumberWhenKXXmlHasNone) {
  struct Row {
    const char* file;  // NULL: no file
    const wchar_t* user;
    const wchar_t* machine;
    BOOL ok;
    const wchar_t* build;
  };
  const Row rows[] = {
      {"<KX><VersionInfo><CurrentVersion/></VersionInfo></KX>", nullptr, nullptr, FALSE, L""},
      {"<KX><VersionInfo><CurrentVersion/></VersionInfo></KX>", L"1.2.3.4", L"5.6.7.8", TRUE, L"1.2.3.4"},
      {"<KX><VersionInfo/></KX>", nullptr, L"5.6.7.8", TRUE, L"5.6.7.8"},
      {"<KX><broken", L"", L"5.6.7.8", TRUE, L"5.6.7.8"},
      {nullptr, L"1.2.3.4", nullptr, TRUE, L"1.2.3.4"},
      {nullptr, L"", L"", FALSE, L""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << (row.file ? row.file : "no file"));
    ::DeleteFileW(KXXml().c_str());
    if (row.file) WriteFile(KXXml(), row.file);
    row.user ? m_userBuild.SetString(row.user) : m_userBuild.Remove();
    row.machine ? m_machineBuild.SetString(row.machine) : m_machineBuild.Remove();
    CStringEx build(L"left over");
    EXPECT_EQ(KXCommonClass::GetBuildNumber(build), row.ok);
    EXPECT_STREQ(build.GetString(), row.build);
  }
  ::DeleteFileW(KXXml().c_str());
  CStringEx version;
  EXPECT_FALSE(KXCommonClass::GetVersionFromKXXml(version));
}

TEST(PolicyLanguage, OnlyTheTwentyCodesAreTakenAsWritten) {
  CSavedValue policy(HKEY_LOCAL_MACHINE, kPolicyKey, kPolicyLanguage);
  CSavedValue policy32(HKEY_LOCAL_MACHINE, kPolicyKey, kPolicyLanguage, KEY_WOW64_32KEY);
  policy32.Remove();
  const std::pair<const wchar_t*, const wchar_t*> rows[] = {
      {L" de ", L"de"}, {L"SV", L"SV"}, {L"sp", L"sp"}, {L"ZZ", L""},
      {L"", L""},       {L"\tDE", L""}, {nullptr, L""},
  };
  for (const auto& [stored, expected] : rows) {
    stored ? policy.SetString(stored) : policy.Remove();
    EXPECT_STREQ(KXCommonClass::GetPolicyLanguage().GetString(), expected)
        << (stored ? CStringEx(stored).GetString() : L"(none)");
  }
  // Only the 32-bit view holds the value.
  policy.Remove();
  policy32.SetString(L"FR");
  CStringEx value;
  ASSERT_TRUE(KXCommonClass::GetPolicyValue(kPolicyLanguage, value));
  EXPECT_STREQ(value.GetString(), L"FR");
  EXPECT_STREQ(KXCommonClass::GetPolicyLanguage().GetString(), L"FR");
  EXPECT_FALSE(KXCommonClass::GetPolicyValue(L"NoSuchPolicy", value));
  EXPECT_EQ(value.GetLength(), 0);
}

// The installed product of the suite's upgrade code, with the language its installer recorded.
class InstalledProduct : public testing::Test {
 protected:
  static constexpr wchar_t kPackedProduct[] = L"0123456789ABCDEF0123456789ABCDEF";
  static constexpr wchar_t kProduct[] = L"{76543210-BA98-FEDC-1032-547698BADCFE}";

  InstalledProduct()
      : m_upgrade(HKEY_LOCAL_MACHINE,
                  std::wstring(L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes\\") +
                      kx::settings::kInstallerUpgradeCode,
                  kPackedProduct, KEY_WOW64_64KEY),
        m_language(HKEY_LOCAL_MACHINE, std::wstring(kUninstallKey) + kProduct, L"Language", KEY_WOW64_32KEY),
        m_policy(HKEY_LOCAL_MACHINE, kPolicyKey, kPolicyLanguage),
        m_policy32(HKEY_LOCAL_MACHINE, kPolicyKey, kPolicyLanguage, KEY_WOW64_32KEY) {
    m_upgrade.SetString(L"");
    m_policy.Remove();
    m_policy32.Remove();
  }
  static constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

  CSavedValue m_upgrade;
  CSavedValue m_language;
  CSavedValue m_policy;
  CSavedValue m_policy32;
};

TEST_F(InstalledProduct, TheProductKeyAndLanguageComeFromTheInstallersRecords) {
  m_language.SetDword(0x0407);
  EXPECT_EQ(std::wstring(KXCommonClass::GetInstallProductKey().GetString()),
            std::wstring(kUninstallKey) + kProduct);
  BOOL canadian = TRUE;
  EXPECT_STREQ(KXCommonClass::GetInstalledLanguage(&canadian).GetString(), L"DE");
  EXPECT_FALSE(canadian);
  EXPECT_STREQ(KXCommonClass::GetProductLanguage().GetString(), L"DE");
  EXPECT_STREQ(KXCommonClass::GetProductLocale().GetString(), L"de_DE");

  const std::pair<DWORD, const wchar_t*> rows[] = {
      {0x1009, L"EN"}, {0x040A, L"SP"}, {0x080A, L"ES"}, {0x0405, L"CS"}, {0x0C04, L"EN"}};
  for (const auto& [language, code] : rows) {
    m_language.SetDword(language);
    EXPECT_STREQ(KXCommonClass::GetInstalledLanguage(&canadian).GetString(), code) << std::hex << language;
    EXPECT_EQ(canadian, language == 0x1009);
  }
  m_language.SetDword(0x0405);
  EXPECT_STREQ(KXCommonClass::GetProductLocale().GetString(), L"en_US") << "CS has no locale of its own";

  m_policy.SetString(L" jp");
  EXPECT_STREQ(KXCommonClass::GetProductLanguage().GetString(), L"JP") << "the policy comes first";
  EXPECT_STREQ(KXCommonClass::GetProductLocale().GetString(), L"ja_JP");
}

TEST_F(InstalledProduct, WithoutAnInstalledProductTheLanguageIsEnglish) {
  m_upgrade.Remove();
  EXPECT_EQ(KXCommonClass::GetInstallProductKey().GetLength(), 0);
  BOOL canadian = TRUE;
  EXPECT_STREQ(KXCommonClass::GetInstalledLanguage(&canadian).GetString(), L"EN");
  EXPECT_FALSE(canadian);
  EXPECT_STREQ(KXCommonClass::GetProductLocale().GetString(), L"en_US");
}

TEST(InstallText, PackedGuidsUnpack) {
  CStringEx guid;
  ASSERT_TRUE(KXCommonClass::PackedGuidToGuid(L"3E1C9A5B7D2F4E6A8B0C1D2E3F4A5B6C", guid));
  EXPECT_STREQ(guid.GetString(), L"{B5A9C1E3-F2D7-A6E4-B8C0-D1E2F3A4B5C6}");
  guid = L"unchanged";
  EXPECT_FALSE(KXCommonClass::PackedGuidToGuid(L"3E1C9A5B7D2F4E6A8B0C1D2E3F4A5B6", guid));
  EXPECT_FALSE(KXCommonClass::PackedGuidToGuid(L"3E1C9A5B7D2F4E6A8B0C1D2E3F4A5B6C0", guid));
  EXPECT_STREQ(guid.GetString(), L"unchanged");
}

TEST(InstallText, SplitTextKeepsEveryPieceAndTheLast) {
  struct Row {
    const wchar_t* text;
    const wchar_t* separator;
    std::vector<std::wstring> pieces;
  };
  const Row rows[] = {
      {L"a&b&&c", L"&", {L"a", L"b", L"", L"c"}},
      {L"a&&b", L"&&", {L"a", L"b"}},
      {L"x--y--", L"--", {L"x", L"y", L""}},
      {L"", L",", {L""}},
      {L"abc", L"", {L"abc"}},
  };
  for (const Row& row : rows) {
    std::vector<std::wstring> pieces{L"kept"};
    KXCommonClass::SplitText(row.text, row.separator, pieces);
    std::vector<std::wstring> expected{L"kept"};
    expected.insert(expected.end(), row.pieces.begin(), row.pieces.end());
    EXPECT_EQ(pieces, expected) << CStringEx(row.text).GetString();
  }
}

TEST(InstallText, VersionsAndPaths) {
  UINT a = 0, b = 0, c = 0, d = 0;
  ASSERT_TRUE(KXCommonClass::ParseVersion(L"41.7.2.15", &a, &b, &c, &d));
  EXPECT_EQ(std::vector<UINT>({a, b, c, d}), std::vector<UINT>({41, 7, 2, 15}));
  EXPECT_TRUE(KXCommonClass::ParseVersion(L"1.2.3.4", nullptr, nullptr, nullptr, &d));
  EXPECT_EQ(d, 4u);
  EXPECT_FALSE(KXCommonClass::ParseVersion(L"1.2.3", &a, &b, &c, &d));
  EXPECT_FALSE(KXCommonClass::ParseVersion(L"", &a, &b, &c, &d));

  CStringEx path(L"C:\\a");
  EXPECT_FALSE(KXCommonClass::EnsureTrailingBackslash(path));
  EXPECT_STREQ(path.GetString(), L"C:\\a\\");
  EXPECT_TRUE(KXCommonClass::EnsureTrailingBackslash(path));
  EXPECT_STREQ(path.GetString(), L"C:\\a\\");
  CStringEx empty;
  EXPECT_FALSE(KXCommonClass::EnsureTrailingBackslash(empty));
  EXPECT_STREQ(empty.GetString(), L"\\");
  CStringEx joined;
  KXCommonClass::JoinPath(joined, CStringEx(L"C:\\a"), L"KX.xml");
  EXPECT_STREQ(joined.GetString(), L"C:\\a\\KX.xml");
  KXCommonClass::AppendPathPart(joined, L"b");
  EXPECT_STREQ(joined.GetString(), L"C:\\a\\KX.xml\\b");
}

TEST(InstallText, UtcTimeText) {
  SYSTEMTIME before{};
  ::GetSystemTime(&before);
  CStringEx text;
  KXCommonClass::GetUtcTimeText(text);
  ASSERT_EQ(text.GetLength(), 20) << text.GetString();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  wchar_t zone = 0;
  ASSERT_EQ(swscanf(text.GetString(), L"%4d-%2d-%2d %2d:%2d:%2d%lc", &year, &month, &day, &hour, &minute,
                    &second, &zone),
            7);
  EXPECT_EQ(zone, L'Z');
  EXPECT_EQ(year, before.wYear);
  EXPECT_EQ(text.GetAt(4), L'-');
  EXPECT_EQ(text.GetAt(10), L' ');
}

TEST(InstallInfoEnvironment, DebugModeFollowsTheVariable) {
  const std::pair<const wchar_t*, BOOL> rows[] = {
      {L"1", TRUE}, {L"10", TRUE}, {L"0", FALSE}, {L"", FALSE}, {nullptr, FALSE}};
  for (const auto& [value, expected] : rows) {
    ::SetEnvironmentVariableW(L"KXDebugMode", value);
    EXPECT_EQ(KXCommonClass::IsKXDebugMode(), expected);
  }
}

TEST(InstallInfoEnvironment, TheAppInstallPathMustBeAnExistingFolder) {
  CTempDir dir;
  CSavedValue machine(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tavro\\Morvane", L"Path", KEY_WOW64_32KEY);
  CSavedValue user(HKEY_CURRENT_USER, L"SOFTWARE\\Tavro\\Morvane", L"Path");
  machine.Remove();
  user.SetString(dir.Path());
  kx::test::CTraceFile trace;
  EXPECT_EQ(std::wstring(KXCommonClass::GetAppInstallPath().GetString()), dir.Path());
  std::string narrow(dir.Path().begin(), dir.Path().end());
  EXPECT_TRUE(trace.Contains(" KXCommonClass::GetAppInstallPath,(LPCTSTR)strPath=" + narrow + ",\n"))
      << trace.Text();
  machine.SetString(dir.File(L"missing"));
  EXPECT_EQ(KXCommonClass::GetAppInstallPath().GetLength(), 0);
}

}  // namespace
