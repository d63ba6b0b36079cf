// The browser control's per-program settings, written to the test prefix's registry.
#include "signin/dialogs/browser_control/browser_emulation.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/system/registry.h"

namespace kx::test {
namespace {

using namespace kx::signin;

constexpr wchar_t kHost[] = L"kxtesthost.exe";

class BrowserEmulationTest : public testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    for (const wchar_t* name : {kHost, L"Outlook.EXE"})
      DeleteRegValue(HKEY_CURRENT_USER, kBrowserEmulationKey, name);
    DeleteRegValue(HKEY_CURRENT_USER, kScriptUrlMitigationKey, kPluginHostProgram);
  }
  static bool Read(const wchar_t* key, const wchar_t* name, DWORD& value) {
    return GetRegDWORD(HKEY_CURRENT_USER, key, name, &value) != FALSE;
  }
};

TEST(BrowserEmulationModeTest, MapsEachKnownControlVersionAndNoOther) {
  EXPECT_EQ(BrowserEmulationMode(8), 8888u);
  EXPECT_EQ(BrowserEmulationMode(9), 9999u);
  EXPECT_EQ(BrowserEmulationMode(10), 10001u);
  EXPECT_EQ(BrowserEmulationMode(11), 11001u);
  for (const WORD other : {0, 7, 12}) EXPECT_FALSE(BrowserEmulationMode(other).has_value()) << other;
}

TEST(BrowserEmulationModeTest, ReadsTheSystemsControlVersionAndTheHostsName) {
  EXPECT_EQ(BrowserControlMajorVersion(), std::optional<WORD>(8)) << "Wine's ieframe.dll is version 8";
  EXPECT_EQ(HostProgramFileName(), L"kx_tests_signin_browser_dialog.exe");
}

TEST_F(BrowserEmulationTest, WritesTheDocumentModeAndTheMitigation) {
  WriteBrowserSettings(kHost, 11);
  DWORD value = 0;
  ASSERT_TRUE(Read(kBrowserEmulationKey, kHost, value));
  EXPECT_EQ(value, 11001u);
  ASSERT_TRUE(Read(kScriptUrlMitigationKey, kPluginHostProgram, value));
  EXPECT_EQ(value, 1u);
}

TEST_F(BrowserEmulationTest, AnUnknownVersionWritesOnlyTheMitigation) {
  for (const std::optional<WORD> version : {std::optional<WORD>(7), std::optional<WORD>()}) {
    WriteBrowserSettings(kHost, version);
    DWORD value = 0;
    EXPECT_FALSE(Read(kBrowserEmulationKey, kHost, value));
    EXPECT_TRUE(Read(kScriptUrlMitigationKey, kPluginHostProgram, value));
  }
}

TEST_F(BrowserEmulationTest, TheMailClientGetsNoDocumentModeInAnyLetterCase) {
  ASSERT_TRUE(SetRegDWORD(HKEY_CURRENT_USER, kScriptUrlMitigationKey, kPluginHostProgram, 0));
  WriteBrowserSettings(L"Outlook.EXE", 11);
  DWORD value = 0;
  EXPECT_FALSE(Read(kBrowserEmulationKey, L"Outlook.EXE", value));
  ASSERT_TRUE(Read(kScriptUrlMitigationKey, kPluginHostProgram, value));
  EXPECT_EQ(value, 1u) << "a mitigation value other than 1 is corrected for any host";
}

}  // namespace
}  // namespace kx::test
