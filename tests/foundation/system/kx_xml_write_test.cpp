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
  {
    kx::platform::CHandle file(::CreateFileW(KXXml().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    const std::string before =
        "<KX><Product>kept</Product><UpdateHistory><Version buildnumber=\"1.0.0.1\"/></UpdateHistory></KX>";
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.Get(), before.data(), static_cast<DWORD>(before.size()), &written, nullptr));
  }
  ASSERT_TRUE(KXCommonClass::WriteKXXml(L"2.0.0.1"));
  const std::string text = kx::test::ReadFileBytes(KXXml());
  EXPECT_NE(text.find("<Product>kept</Product>"), std::string::npos) << text;
  EXPECT_EQ(Count(text, "<UpdateHistory>"), 1u) << text;
  EXPECT_LT(text.find("buildnumber=\"1.0.0.1\""), text.find("buildnumber=\"2.0.0.1\"")) << text;
  CStringEx build;
  ASSERT_TRUE(KXCommonClass::GetBuildNumber(build));
  EXPECT_STREQ(build.GetString(), L"2.0.0.1");
}

TEST_F(KXXmlWrite, WithoutAPluginFolderNothingIsWritten) {
  m_userPath.Remove();
  EXPECT_FALSE(KXCommonClass::WriteKXXml(L"1.0.0.0"));
}

}  // namespace
