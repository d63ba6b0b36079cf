// CProxyInfo's detection of the default browser: its kind, long path and file version.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "network/browser/browser_fixtures.h"
#include "network/browser/proxy_info.h"
#include "platform/unique_resource.h"

namespace {

using kx::test::CHttpHandler;
using kx::test::CPrivateUserHive;
using kx::test::CTempDir;
using kx::test::CTraceFile;
using kx::test::CUrlRecorder;

// The version resource of the stand-in browser.
constexpr wchar_t kRecorderVersion[] = L"7.3.12.4501";

std::wstring Lower(std::wstring text) {
  for (wchar_t& ch : text) ch = static_cast<wchar_t>(::towlower(ch));
  return text;
}

// The 8.3 form of an existing path, upper-case; the path itself when the file system has none.
std::wstring ShortUpper(const std::wstring& path) {
  // GetShortPathNameW returns 0 on failure and the needed size when the buffer is too small. Only
  // a value between 0 and MAX_PATH means that the buffer holds a path; otherwise the long path is
  // used.
  wchar_t shortPath[MAX_PATH] = {};
  const DWORD units = ::GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
  std::wstring result = units > 0 && units < MAX_PATH ? shortPath : path;
  for (wchar_t& ch : result) ch = static_cast<wchar_t>(::towupper(ch));
  return result;
}

class DefaultBrowser : public ::testing::Test {
 protected:
  // Without the private hive, the handlers would write their user choice into the real user's
  // settings, so the test body must not run.
  void SetUp() override { ASSERT_TRUE(m_hive.IsActive()); }

  CPrivateUserHive m_hive;
  CUrlRecorder m_recorder;
  CTempDir m_dir;
};

TEST_F(DefaultBrowser, KnownBrowsersGiveTheirCodeLongLowerCasePathAndVersion) {
  const struct {
    const wchar_t* file;
    int code;
    // Wine's loader serves its own iexplore.exe for that name, so its version information is
    // Wine's, whatever file lies at the path.
    bool versionOfThisFile;
  } cases[] = {
      {L"iexplore.exe", kx::network::kBrowserInternetExplorer, false},
      {L"firefox.exe", kx::network::kBrowserFirefox, true},
      {L"chrome.exe", kx::network::kBrowserChrome, true},
      {L"safari.exe", kx::network::kBrowserSafari, true},
  };
  for (const auto& c : cases) {
    // The folder name has spaces and is longer than eight characters, so its 8.3 form, where the
    // file system has one, differs from the long form that is expected back.
    const std::wstring program = m_recorder.CopyAs(m_dir.File(L"Browser Program Folder"), c.file);
    ASSERT_FALSE(program.empty());
    // A quoted 8.3 path in capitals with arguments, as installers write it.
    const CHttpHandler handler(L"  \"" + ShortUpper(program) + L"\" --single-argument %1  ", L"x.exe");
    // A new object and new output variables for each row, so a result left from an earlier browser
    // cannot satisfy the checks.
    CProxyInfo info;
    int type = -1;
    CStringEx path;
    CStringEx version;
    ASSERT_TRUE(info.GetDefaultBrowser(type, path, version)) << c.file;
    EXPECT_EQ(type, c.code);
    EXPECT_EQ(std::wstring(path.GetString()), Lower(program));
    if (c.versionOfThisFile) {
      EXPECT_EQ(std::wstring(version.GetString()), kRecorderVersion);
    } else {
      // Three dots mean a version of four parts, such as 7.3.12.4501; the numbers themselves are
      // not known here.
      EXPECT_EQ(version.Count(L"."), 3) << version.GetString();
    }
  }
}

TEST_F(DefaultBrowser, WithoutAUserChoiceTheHttpClassDecides) {
  const std::wstring program = m_recorder.CopyAs(m_dir.Path(), L"firefox.exe");
  // The two commands name different kinds of browser, so the result shows which was read: Chrome
  // would mean that the removed user choice still counted.
  const CHttpHandler handler(L"\"C:\\Chosen\\chrome.exe\" \"%1\"", CHttpHandler::CommandFor(program));
  handler.RemoveUserChoice();
  CProxyInfo info;
  // This overload leaves its results in the members of the object, which the checks below read.
  ASSERT_TRUE(info.GetDefaultBrowser());
  EXPECT_EQ(info.m_nBrowserType, kx::network::kBrowserFirefox);
  EXPECT_EQ(std::wstring(info.m_strBrowserPath.GetString()), Lower(program));
}

TEST_F(DefaultBrowser, AnUnknownBrowserLeavesTheCallersValues) {
  const CHttpHandler handler(CHttpHandler::CommandFor(CUrlRecorder::ProgramPath()), L"x.exe");
  CProxyInfo info;
  // Start values that no detection would give, so a write to any of the three would show. The
  // object's own kind does change, to kBrowserUnknown.
  int type = 7;
  CStringEx path = L"caller's path";
  CStringEx version = L"caller's version";
  EXPECT_FALSE(info.GetDefaultBrowser(type, path, version));
  EXPECT_EQ(type, 7);
  EXPECT_EQ(std::wstring(path.GetString()), L"caller's path");
  EXPECT_EQ(std::wstring(version.GetString()), L"caller's version");
  EXPECT_EQ(info.m_nBrowserType, kx::network::kBrowserUnknown);
}

// Each row gives the user choice a command from which no program can be taken. The trace text
// tells the two causes apart, which the FALSE result alone cannot.
TEST_F(DefaultBrowser, CommandsWithoutAnExecutableAreTraced) {
  const struct {
    const wchar_t* command;
    const char* trace;
  } cases[] = {
      {L"rundll32 url.dll,FileProtocolHandler %1",
       "CProxyInfo::GetDefaultBrowser: can not found .exe returned!\n"},
      {L"", "CProxyInfo::GetDefaultBrowser: Default browser is empty!\n"},
  };
  for (const auto& c : cases) {
    const CHttpHandler handler(c.command, L"x.exe");
    // Must exist before the call whose output it is to catch.
    const CTraceFile trace;
    CProxyInfo info;
    EXPECT_FALSE(info.GetDefaultBrowser());
    EXPECT_TRUE(trace.Contains(c.trace)) << trace.Text();
  }
}

// The three failing calls must leave the string as it was; the last call then replaces it, which
// shows that the same variable can be written. No registry is involved, so the test does without
// the fixture.
TEST(FileVersionString, NeedsAFileWithVersionInformation) {
  CStringEx version = L"unchanged";
  EXPECT_FALSE(CProxyInfo::GetFileVersionString(nullptr, version));
  const CTempDir dir;
  const std::wstring plain = dir.File(L"plain.exe");
  {
    // The file is opened without sharing, so the inner block has to close it before the version is
    // read. Otherwise the call could fail because the file is locked and not because it has no
    // version information.
    const kx::platform::CHandle file(
        ::CreateFileW(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    ::WriteFile(file.Get(), "MZ not really", 13, &written, nullptr);
  }
  EXPECT_FALSE(CProxyInfo::GetFileVersionString(plain.c_str(), version));
  EXPECT_FALSE(CProxyInfo::GetFileVersionString(dir.File(L"missing.exe").c_str(), version));
  EXPECT_EQ(std::wstring(version.GetString()), L"unchanged");
  ASSERT_TRUE(CProxyInfo::GetFileVersionString(CUrlRecorder::ProgramPath().c_str(), version));
  EXPECT_EQ(std::wstring(version.GetString()), kRecorderVersion);
}

}  // namespace
