#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "foundation/system/install_info.h"
#include "platform/unique_resource.h"
#include "registry_fixture.h"
#include "support/fixtures.h"

namespace {

using kx::test::CSavedValue;
using kx::test::CTempDir;

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class KXXmlWrite : public testing::Test {
 protected:
  KXXmlWrite() {
    m_machinePath.Remove();
    m_userPath.SetString(m_dir.Path());
  }
  std::wstring KXXml() const { return m_dir.File(L"KX.xml"); }
  void WriteBefore(const std::string& before) const {
    kx::platform::CHandle file(::CreateFileW(KXXml().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.Get(), before.data(), static_cast<DWORD>(before.size()), &written, nullptr));
  }

  CTempDir m_dir;
  CSavedValue m_machinePath{HKEY_LOCAL_MACHINE, kPluginsKey, L"Path", KEY_WOW64_32KEY};
  CSavedValue m_userPath{HKEY_CURRENT_USER, kPluginsKey, L"Path"};
};

TEST_F(KXXmlWrite, EachBuildBecomesCurrentAndJoinsTheHistory) {
  ASSERT_TRUE(KXCommonClass::WriteKXXml(L"41.7.2.15"));
  ASSERT_TRUE(KXCommonClass::WriteKXXml(L"41.7.3.1"));
  CStringEx version;
  ASSERT_TRUE(KXCommonClass::GetVersionFromKXXml(version));
  EXPECT_STREQ(version.GetString(), L"41.7.3.1");

  const std::string text = kx::test::ReadFileBytes(KXXml());
  EXPECT_EQ(Count(text, "<CurrentVersion>"), 1u) << text;
  EXPECT_EQ(Count(text, "buildnumber=\"41.7.2.15\""), 1u) << text;
  EXPECT_EQ(Count(text, "buildnumber=\"41.7.3.1\""), 1u) << text;
  EXPECT_TRUE(
      std::regex_search(text, std::regex("ModifityTime=\"\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}\"")))
      << text;
}

TEST_F(KXXmlWrite, WhatTheFileHeldBeforeIsKept) {
  WriteBefore(
      "<KX><Product>kept</Product><UpdateHistory><Version buildnumber=\"1.0.0.1\"/></UpdateHistory></KX>");
  ASSERT_TRUE(KXCommonClass::WriteKXXml(L"2.0.0.1"));
  const std::string text = kx::test::ReadFileBytes(KXXml());
  EXPECT_NE(text.find("<Product>kept</Product>"), std::string::npos) << text;
  EXPECT_EQ(Count(text, "<UpdateHistory>"), 1u) << text;
  EXPECT_LT(text.find("buildnumber=\"1.0.0.1\""), text.find("buildnumber=\"2.0.0.1\"")) << text;
  CStringEx build;
  ASSERT_TRUE(KXCommonClass::GetBuildNumber(build));
  EXPECT_STREQ(build.GetString(), L"2.0.0.1");
}

// The file is saved with a UTF-8 declaration, whether it had none, one of another encoding, or
// did not exist.
TEST_F(KXXmlWrite, TheFileIsSavedWithAUtf8Declaration) {
  struct Case {
    const char* name;
    const char* before;  // NULL: no file
    const char* declaration;
  };
  const Case cases[] = {
      {"new file", nullptr, "<?xml version = \"1.0\" encoding=\"UTF-8\"?>"},
      {"no declaration", "<KX/>", "<?xml version = \"1.0\" encoding=\"UTF-8\"?>"},
      {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><KX/>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ::DeleteFileW(KXXml().c_str());
    if (row.before) WriteBefore(row.before);
    ASSERT_TRUE(KXCommonClass::WriteKXXml(L"3.1.0.7"));
    const std::string text = kx::test::ReadFileBytes(KXXml());
    EXPECT_EQ(text.rfind(row.declaration, 0), 0u) << text;
    EXPECT_EQ(Count(text, "<?xml"), 1u) << text;
  }
}

// Elements are found by their path from the root: ones of the same names deeper down are neither
// in the way nor changed.
TEST_F(KXXmlWrite, ElementsOfTheSameNamesElsewhereAreLeftAlone) {
  WriteBefore(
      "<KX><Backup><VersionInfo><CurrentVersion>0.9</CurrentVersion></VersionInfo>"
      "<UpdateHistory/></Backup><VersionInfo><CurrentVersion>1.0</CurrentVersion></VersionInfo></KX>");
  ASSERT_TRUE(KXCommonClass::WriteKXXml(L"4.0.0.2"));
  CStringEx version;
  ASSERT_TRUE(KXCommonClass::GetVersionFromKXXml(version));
  EXPECT_STREQ(version.GetString(), L"4.0.0.2");
  const std::string text = kx::test::ReadFileBytes(KXXml());
  EXPECT_NE(text.find("<CurrentVersion>0.9</CurrentVersion>"), std::string::npos) << text;
  EXPECT_NE(text.find("<UpdateHistory/></Backup>"), std::string::npos) << text;
  EXPECT_NE(text.find("</VersionInfo><UpdateHistory><Version buildnumber=\"4.0.0.2\""), std::string::npos)
      << text;
}

TEST_F(KXXmlWrite, WithoutAPluginFolderNothingIsWritten) {
  m_userPath.Remove();
  EXPECT_FALSE(KXCommonClass::WriteKXXml(L"1.0.0.0"));
}

}  // namespace
