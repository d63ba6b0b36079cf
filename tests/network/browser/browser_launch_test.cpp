// Opening pages in the default browser through the registry's http handler, with the stand-in
// browser registered in its place.
#include "network/browser/browser_launch.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "network/browser/browser_fixtures.h"

namespace {

using kx::test::CHttpHandler;
using kx::test::CPrivateUserHive;
using kx::test::CTempDir;
using kx::test::CUrlRecorder;
using kx::test::Launch;

// The space in the last value is there on purpose: a command line split at it would give the
// browser two arguments.
constexpr wchar_t kUrl[] = L"https://127.0.0.1:8443/acme/join?MK=1&name=two words";

class BrowserLaunch : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so no handler writes its user choice
  // into the real user's hive.
  void SetUp() override { ASSERT_TRUE(m_hive.IsActive()); }

  // Waits for exactly one start and returns it.
  Launch OnlyLaunch() const {
    // A function that returns a value cannot use the ASSERT macros, hence EXPECT and the empty
    // Launch below. With no record, the caller's comparison fails and front() is not called on an
    // empty vector.
    EXPECT_TRUE(m_recorder.WaitForLaunches(1));
    const std::vector<Launch> launches = m_recorder.Launches();
    EXPECT_EQ(launches.size(), 1u);
    return launches.empty() ? Launch{} : launches.front();
  }

  // Handlers are local to the test bodies, so they put their values back while this hive is still
  // in place.
  CPrivateUserHive m_hive;
  CUrlRecorder m_recorder;
  CTempDir m_dir;
};

// The rows expect a lower-case path that ends at the first ".exe" of the command. A user choice
// whose command has no ".exe", or consists of quotes only, must fail the call; the class command
// is used in the row where the choice is missing.
TEST_F(BrowserLaunch, DefaultBrowserPathFollowsTheUserChoiceThenTheHttpClass) {
  const struct {
    const wchar_t* userChoiceCommand;  // NULL: no user choice
    const wchar_t* classCommand;
    // Buffer size in characters, terminator included. With 10, the expected c:\pr.exe is 9
    // characters and the terminator: the path is cut to 5 characters so that ".exe" still fits.
    // With 4, ".exe" and its terminator do not fit, and the call must fail.
    WORD capacity;
    const wchar_t* path;  // NULL: FALSE
  } cases[] = {
      {L"\"C:\\Program Files\\Browser\\APP.EXE\" --single-argument %1", L"\"C:\\Other\\Thing.exe\" \"%1\"",
       MAX_PATH, L"c:\\program files\\browser\\app.exe"},
      {nullptr, L"\"C:\\Other\\Thing.exe\" \"%1\"", MAX_PATH, L"c:\\other\\thing.exe"},
      {L"C:\\First.exe\\Second.exe %1", L"x.exe", MAX_PATH, L"c:\\first.exe"},
      {L"\"C:\\Program Files\\Browser\\APP.EXE\"", L"x.exe", 10, L"c:\\pr.exe"},
      {L"\"C:\\Program Files\\Browser\\APP.EXE\"", L"x.exe", 4, nullptr},
      {L"rundll32 url.dll,FileProtocolHandler %1", L"\"C:\\Other\\Thing.exe\" \"%1\"", MAX_PATH, nullptr},
      {L"\"\"\"\"", L"x.exe", MAX_PATH, nullptr},
  };
  for (const auto& c : cases) {
    // The handler lives for one row, so its values are put back before the next row saves them. A
    // row without a user choice registers an empty command first and then removes the choice.
    const CHttpHandler handler(c.userChoiceCommand ? c.userChoiceCommand : L"", c.classCommand);
    if (!c.userChoiceCommand) handler.RemoveUserChoice();
    wchar_t path[MAX_PATH] = {};
    const BOOL found = GetDefaultBrowserPath(path, c.capacity);
    EXPECT_EQ(found != FALSE, c.path != nullptr) << c.classCommand;
    if (c.path) EXPECT_EQ(std::wstring(path), c.path);
  }
  EXPECT_FALSE(GetDefaultBrowserPath(nullptr, MAX_PATH));
}

TEST_F(BrowserLaunch, DefaultBrowserPathSkipsAUserChoiceWithoutCommand) {
  const CHttpHandler handler(L"\"C:\\Chosen\\Chosen.exe\" \"%1\"", L"\"C:\\Class\\Class.exe\" \"%1\"");
  // Written after the handler registered its own choice, which it replaces. The choice now names a
  // program identifier that has no command, so the class must decide.
  m_hive.SetString(L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice",
                   L"Progid", L"KxTest.NoSuchProgram");
  wchar_t path[MAX_PATH] = {};
  ASSERT_TRUE(GetDefaultBrowserPath(path, MAX_PATH));
  EXPECT_EQ(std::wstring(path), L"c:\\class\\class.exe");
}

TEST_F(BrowserLaunch, ShellOpenUrlPassesTheUrlAsTheBrowsersOneArgument) {
  const CHttpHandler handler(CHttpHandler::CommandFor(CUrlRecorder::ProgramPath()), L"x.exe");
  // If the URL were split at its spaces, the browser would get --no-sandbox as a switch of its
  // own. The comparison below demands the whole text as one argument.
  const std::wstring url = std::wstring(kUrl) + L" --no-sandbox";
  ASSERT_TRUE(ShellOpenUrl(url.c_str()));
  const Launch launch = OnlyLaunch();
  EXPECT_EQ(launch.args, std::vector<std::wstring>{url}) << launch.commandLine;
}

TEST_F(BrowserLaunch, ShellOpenUrlUsesTheOpenVerbWhenTheHandlerNamesNoExecutable) {
  // The user choice names no .exe, so no program can be started directly. The recorder stands only
  // in the class command, so a record shows that the launch went through that one.
  const CHttpHandler handler(L"rundll32 url.dll,FileProtocolHandler %1",
                             CHttpHandler::CommandFor(CUrlRecorder::ProgramPath()));
  ASSERT_TRUE(ShellOpenUrl(kUrl));
  const Launch launch = OnlyLaunch();
  EXPECT_EQ(launch.args, std::vector<std::wstring>{kUrl}) << launch.commandLine;
}

TEST_F(BrowserLaunch, ShellOpenUrlFailsWhenTheShellCannotStartTheBrowser) {
  // The command yields a well-formed path, so the lookup succeeds and the failure has to come from
  // the start itself.
  const CHttpHandler handler(L"\"C:\\NoSuchFolder\\nothing.exe\" \"%1\"", L"x.exe");
  EXPECT_FALSE(ShellOpenUrl(kUrl));
}

TEST_F(BrowserLaunch, OpenersRefuseEverythingButHttpAndHttpsUrls) {
  // Both commands lead to the recorder, so a refused text that was started anyway would leave a
  // record, whichever command was used.
  const CHttpHandler handler(CHttpHandler::CommandFor(CUrlRecorder::ProgramPath()),
                             CHttpHandler::CommandFor(CUrlRecorder::ProgramPath()));
  // Covers a local path, a share, a bare switch, another scheme and empty text. The fifth entry
  // begins like an http URL, but its quote would close the quoted placeholder and turn the rest
  // into separate arguments.
  const wchar_t* refused[] = {
      L"C:\\Windows\\System32\\notepad.exe", L"\\\\127.0.0.1\\share\\setup.exe", L"--no-sandbox",
      L"file:///C:/Windows/win.ini",         L"http://host/\" --evil \"",        L"",
  };
  for (const wchar_t* text : refused) {
    EXPECT_FALSE(ShellOpenUrl(text)) << text;
    EXPECT_FALSE(OpenUrlInDefaultBrowser(text)) << text;
    EXPECT_FALSE(OpenUrlWithParams(text, nullptr)) << text;
  }
  EXPECT_FALSE(ShellOpenUrl(nullptr));
  EXPECT_FALSE(OpenUrlWithParams(nullptr, L"a", L"1", nullptr));
  // One start that is allowed; the record then holds it alone.
  ASSERT_TRUE(ShellOpenUrl(kUrl));
  EXPECT_EQ(OnlyLaunch().args, std::vector<std::wstring>{kUrl});
}

TEST_F(BrowserLaunch, OpenUrlWithParamsAppendsThePairsAsGiven) {
  const CHttpHandler handler(CHttpHandler::CommandFor(CUrlRecorder::ProgramPath()), L"x.exe");
  ASSERT_TRUE(OpenUrlWithParams(L"https://localhost/page", L"a", L"1", L"b", L"x y", nullptr));
  // The name "b" is followed by the terminating null where its value should be. The unfinished
  // pair is dropped, which leaves ?a=1.
  ASSERT_TRUE(OpenUrlWithParams(L"https://localhost/page", L"a", L"1", L"b", nullptr));
  ASSERT_TRUE(m_recorder.WaitForLaunches(2));
  std::vector<std::wstring> urls;
  for (const Launch& launch : m_recorder.Launches()) {
    // Must stop the test here, because the next line reads the first argument.
    ASSERT_EQ(launch.args.size(), 1u) << launch.commandLine;
    urls.push_back(launch.args[0]);
  }
  // The two starts race; their order in the record does not matter.
  std::sort(urls.begin(), urls.end());
  // The shorter URL sorts first because it is a prefix of the other. The space in "x y" is
  // expected unchanged, not percent-encoded.
  EXPECT_EQ(urls,
            (std::vector<std::wstring>{L"https://localhost/page?a=1", L"https://localhost/page?a=1&b=x y"}));
}

TEST_F(BrowserLaunch, DefaultBrowserOfAKnownKindGetsTheUrlAsItsOneArgument) {
  const std::wstring chrome = m_recorder.CopyAs(m_dir.File(L"Chrome Folder"), L"chrome.exe");
  ASSERT_FALSE(chrome.empty());
  // The class command is never used on this road.
  const CHttpHandler handler(L"\"" + chrome + L"\" --single-argument %1", L"x.exe");
  const std::wstring url = std::wstring(kUrl) + L" --renderer-cmd-prefix=calc";
  ASSERT_TRUE(OpenUrlInDefaultBrowser(url));
  const Launch launch = OnlyLaunch();
  EXPECT_EQ(launch.args, std::vector<std::wstring>{url}) << launch.commandLine;
}

TEST_F(BrowserLaunch, DefaultBrowserOfAnUnknownKindIsReachedThroughTheOpenVerb) {
  // The recorder keeps its own file name here, which is none of the known browser names. Both
  // commands are the same, so the test does not depend on which of them the open verb picks.
  const std::wstring command = CHttpHandler::CommandFor(CUrlRecorder::ProgramPath());
  const CHttpHandler handler(command, command);
  ASSERT_TRUE(OpenUrlInDefaultBrowser(kUrl));
  EXPECT_EQ(OnlyLaunch().args, std::vector<std::wstring>{kUrl});
}

}  // namespace
