// The DevTools client on its own: a real Chromium, pages from the test's loopback server.
#include <windows.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "devtools/chromium.h"
#include "devtools/page.h"
#include "devtools/spki_hash.h"
#include "support/fixtures.h"
#include "testbed/browser/page_server.h"
#include "testbed/browser/spki_keys.h"

namespace kx::devtools {
namespace {

using Kind = CPageEvent::Kind;
// Upper limit for one TakeThrough call, not a delay: a wait ends as soon as the wanted event is in
// the log.
constexpr auto kEventWait = std::chrono::seconds(20);

// Collects a page's events from the reader thread.
class CEventLog {
 public:
  // The handler keeps a plain pointer to this log, so the log has to outlive the page that calls
  // it. The lock is needed because events arrive on the reader thread while the test thread takes
  // them.
  CDevToolsPage::EventHandler Handler() {
    return [this](const CPageEvent& event) {
      std::lock_guard lock(m_lock);
      m_events.push_back(event);
      m_changed.notify_all();
    };
  }
  // Every event up to and including the first of `kind` not taken yet; empty on a time-out.
  std::vector<CPageEvent> TakeThrough(Kind kind) {
    std::unique_lock lock(m_lock);
    std::vector<CPageEvent> taken;
    // The predicate looks through the whole queue, so an event that arrived before this call is
    // found without waiting. wait_for gives up the lock while it sleeps, which lets the handler
    // append, and returns the predicate's last result.
    bool found = m_changed.wait_for(lock, kEventWait, [&] {
      for (const CPageEvent& event : m_events)
        if (event.kind == kind) return true;
      return false;
    });
    // A time-out leaves the queue as it was, so events of other kinds stay there for a later call.
    if (!found) return taken;
    // Only the events up to the first match leave the queue. With Starting, Completed, Starting
    // queued, a call for Completed returns the first two and the last Starting opens the next
    // call's result.
    while (!m_events.empty()) {
      taken.push_back(m_events.front());
      m_events.pop_front();
      if (taken.back().kind == kind) break;
    }
    return taken;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<CPageEvent> m_events;
};

// Reduces events to their kinds so that one comparison checks both order and number. Tests assert
// on this first, which makes the fixed indexes they use afterwards valid.
std::vector<Kind> Kinds(const std::vector<CPageEvent>& events) {
  std::vector<Kind> kinds;
  for (const CPageEvent& event : events) kinds.push_back(event.kind);
  return kinds;
}

// Any failure to read the attributes counts as absent, and a plain file of that name would count
// as present.
bool FolderExists(const std::wstring& folder) {
  return ::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Member order matters here: members are destroyed in reverse, so the page goes first, while the
// log its handler points to and the server it loads from still exist.
class DevToolsPageTest : public testing::Test {
 protected:
  void SetUp() override {
    m_server.Serve("/top", {200,
                            "<html><head><title>Top page</title></head><body>"
                            "<iframe name=\"inner\" src=\"/inner\"></iframe></body></html>"});
    m_server.Serve("/inner",
                   {200, "<title>Inner page</title><form><input name=\"ticket\" value=\"T-1\"></form>"});
    m_server.Serve("/plain", {200, "<title>Plain</title>"});
    m_server.Serve("/missing", {404, "<title>Gone</title>"});
    // The extra header line carries its own line ending, because the server pastes it directly in
    // front of the blank line that ends the headers.
    m_server.Serve("/redirect", {302, "", "Location: /plain\r\n"});
    m_page = CDevToolsPage::Open(m_log.Handler());
    // A fatal failure in SetUp keeps the test body from running, so the tests use m_page without
    // checking it.
    ASSERT_NE(m_page, nullptr);
  }

  test::CPageServer m_server;
  CEventLog m_log;
  std::unique_ptr<CDevToolsPage> m_page;
};

// The expected order nests the frame inside its page: events 0 and 1 start and commit the top
// page, 2 and 3 do the same for the iframe, 4 completes the iframe, 5 completes the top page, and
// 6 closes the whole navigation.
TEST_F(DevToolsPageTest, FramesCompleteBeforeTheirPageInOrder) {
  m_page->Navigate(m_server.Url("/top"));
  std::vector<CPageEvent> events = m_log.TakeThrough(Kind::NavigationCompleted);
  ASSERT_EQ(Kinds(events),
            (std::vector<Kind>{Kind::NavigationStarting, Kind::FrameNavigated, Kind::NavigationStarting,
                               Kind::FrameNavigated, Kind::DocumentComplete, Kind::DocumentComplete,
                               Kind::NavigationCompleted}));
  EXPECT_TRUE(events[0].isTop);
  EXPECT_EQ(events[0].url, m_server.Url("/top"));
  EXPECT_FALSE(events[2].isTop);
  EXPECT_EQ(events[4].url, m_server.Url("/inner"));
  EXPECT_FALSE(events[4].isTop);
  EXPECT_TRUE(events[5].isTop);
  EXPECT_TRUE(events[6].success);
  EXPECT_EQ(events[6].httpStatus, 200);

  // The frame id picks the document a script runs in. The child's id reaches the inner page and
  // its form field, while an empty id means the top frame, as the two titles show.
  std::vector<std::string> frames = m_page->ChildFrames(m_page->TopFrameId());
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(m_page->Evaluate(frames[0], "document.title").result["value"].asString(), "Inner page");
  EXPECT_EQ(m_page->Evaluate("", "document.title").result["value"].asString(), "Top page");
  EXPECT_EQ(
      m_page->Evaluate(frames[0], "document.getElementsByName('ticket')[0].value").result["value"].asString(),
      "T-1");
}

// A 404 with a body is both a failure and a page: NavigationFailed comes before FrameNavigated,
// the document still completes, and the closing event repeats the status with success false.
TEST_F(DevToolsPageTest, HttpErrorStatusIsReportedAndThePageStillLoads) {
  m_page->Navigate(m_server.Url("/missing"));
  std::vector<CPageEvent> events = m_log.TakeThrough(Kind::NavigationCompleted);
  ASSERT_EQ(Kinds(events),
            (std::vector<Kind>{Kind::NavigationStarting, Kind::NavigationFailed, Kind::FrameNavigated,
                               Kind::DocumentComplete, Kind::NavigationCompleted}));
  EXPECT_EQ(events[1].httpStatus, 404);
  EXPECT_FALSE(events[4].success);
  EXPECT_EQ(events[4].httpStatus, 404);
  EXPECT_EQ(m_page->Evaluate("", "document.title").result["value"].asString(), "Gone");
}

// The browser makes two requests, /redirect and then /plain, yet there is only one
// NavigationStarting, and the frame is reported with the address it ended at.
TEST_F(DevToolsPageTest, ServerRedirectIsOneNavigation) {
  m_page->Navigate(m_server.Url("/redirect"));
  std::vector<CPageEvent> events = m_log.TakeThrough(Kind::NavigationCompleted);
  ASSERT_EQ(Kinds(events), (std::vector<Kind>{Kind::NavigationStarting, Kind::FrameNavigated,
                                              Kind::DocumentComplete, Kind::NavigationCompleted}));
  EXPECT_EQ(events[1].url, m_server.Url("/plain"));
  EXPECT_TRUE(events[3].success);
}

TEST_F(DevToolsPageTest, RefusedConnectionGivesTheNetworkError) {
  std::string closed;
  {
    // This server lives just long enough to be given a port. Its destructor closes the listener,
    // so the address copied out of the block points to a port where nobody listens.
    test::CPageServer gone;
    closed = gone.Url("/");
  }
  m_page->Navigate(closed);
  std::vector<CPageEvent> events = m_log.TakeThrough(Kind::NavigationCompleted);
  // Only the first failure and the closing event matter here. The size check guards events[1], and
  // it also catches the empty list that a time-out gives.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[1].kind, Kind::NavigationFailed);
  EXPECT_EQ(events[1].netError, "net::ERR_CONNECTION_REFUSED");
  EXPECT_FALSE(events.back().success);
  EXPECT_EQ(events.back().url, closed);
}

// An object literal comes back by value, so its members can be read from the reply. A thrown error
// gives ok false with the script's message inside the error text.
TEST_F(DevToolsPageTest, ScriptErrorsAndValuesComeBack) {
  CReply value = m_page->Evaluate("", "({a: 1, b: 'x'})");
  ASSERT_TRUE(value.ok);
  EXPECT_EQ(value.result["value"]["b"].asString(), "x");
  CReply thrown = m_page->Evaluate("", "throw new Error('boom')");
  EXPECT_FALSE(thrown.ok);
  EXPECT_NE(thrown.error.find("boom"), std::string::npos);
}

// The block holds the only lasting reference, so leaving it is what ends Chromium. Folder and port
// are copied out first, because both are checked after the object is gone.
TEST(ChromiumTest, LastUserLettingGoEndsChromiumAndRemovesItsFolder) {
  std::wstring folder;
  INTERNET_PORT port = 0;
  {
    std::shared_ptr<CChromium> chromium = CChromium::Acquire();
    ASSERT_NE(chromium, nullptr);
    // The second reference is a temporary that ends with this statement, so it does not keep
    // Chromium alive past the block.
    EXPECT_EQ(CChromium::Acquire(), chromium);  // one per process
    folder = chromium->DataFolder();
    port = chromium->Port();
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_TRUE(HttpRequest(port, L"GET", L"/json/version").has_value());
  }
  // The watchdog removes the folder only after Chromium ended.
  EXPECT_FALSE(FolderExists(folder));
  // No reply on the old debugging port shows that the process is gone, not just its folder.
  EXPECT_FALSE(HttpRequest(port, L"GET", L"/json/version").has_value());
}

// The child half of the next test: a process that starts Chromium, names its folder and dies
// without letting go.
constexpr wchar_t kOrphanReport[] = L"KX_TEST_CHROMIUM_ORPHAN_REPORT";

bool WaitUntilGone(const std::wstring& folder, DWORD timeoutMs) {
  std::wstring parent = folder.substr(0, folder.find_last_of(L'\\', folder.size() - 2));
  // The watch is opened before the first look at the folder, so a removal between that look and
  // the wait still signals it.
  HANDLE change = ::FindFirstChangeNotificationW(parent.c_str(), FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
  if (change == INVALID_HANDLE_VALUE) return false;
  ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  bool gone = false;
  // The folder is looked at before the clock, so a removal seen on the last wake-up counts even
  // when the time is up. Other changes in the parent also wake the loop, which then just looks
  // again.
  while (!(gone = !FolderExists(folder)) && ::GetTickCount64() < deadline) {
    ::WaitForSingleObject(change, static_cast<DWORD>(deadline - ::GetTickCount64()));
    ::FindNextChangeNotification(change);
  }
  ::FindCloseChangeNotification(change);
  return gone;
}

// This test plays two roles. The parent run starts the same executable filtered to this one test,
// and the environment variable tells the copy to act as the child.
TEST(ChromiumTest, ChromiumEndsWhenItsProcessDiesWithoutLettingGo) {
  wchar_t report[MAX_PATH] = {};
  // The call returns 0 when the variable is unset, which sends an ordinary run past this block to
  // the parent's half.
  if (::GetEnvironmentVariableW(kOrphanReport, report, MAX_PATH)) {
    std::shared_ptr<CChromium> chromium = CChromium::Acquire();
    ASSERT_NE(chromium, nullptr);
    HANDLE file = ::CreateFileW(report, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    // The name is written as raw UTF-16 units without a terminator, so the file length alone gives
    // its size. TerminateProcess then ends the child without running destructors, so the
    // shared_ptr never lets go of Chromium.
    const std::wstring& folder = chromium->DataFolder();
    ::WriteFile(file, folder.data(), static_cast<DWORD>(folder.size() * sizeof(wchar_t)), &written, nullptr);
    ::CloseHandle(file);
    ::TerminateProcess(::GetCurrentProcess(), 3);
  }

  test::CTempDir temp;
  std::wstring reportFile = temp.File(L"folder.txt");
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The path is quoted because it may contain spaces. The string is a local, writable one, since
  // CreateProcessW may change its command line buffer.
  std::wstring command = L"\"" + std::wstring(self) +
                         L"\" --gtest_filter=ChromiumTest.ChromiumEndsWhenItsProcessDiesWithoutLettingGo";
  ::SetEnvironmentVariableW(kOrphanReport, reportFile.c_str());
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION child{};
  // With no environment block passed, the child inherits this process's variables as they are now.
  // The variable is therefore set just before and cleared just after, ahead of any assertion that
  // could leave the function and make a repeated run act as the child.
  BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &child);
  ::SetEnvironmentVariableW(kOrphanReport, nullptr);
  ASSERT_TRUE(started);
  ASSERT_EQ(::WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  ::GetExitCodeProcess(child.hProcess, &exitCode);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  // Exit code 3 is the one the child gives itself. A test run that ended normally would give 0 or
  // 1, so 3 proves that the child got as far as its report.
  ASSERT_EQ(exitCode, 3u);

  std::string bytes = test::ReadFileBytes(reportFile);
  // Reverses the child's write: 80 bytes in the file become 40 wide characters.
  std::wstring folder(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  ASSERT_FALSE(folder.empty());
  // The watchdog removes the folder once the Chromium it watched has ended.
  EXPECT_TRUE(WaitUntilGone(folder, 20000)) << "Chromium of the dead process is still running";
}

// The second argument is the key hash and the third switches the sandbox off. Arguments with
// spaces are expected inside quotes as a whole, and port 0 lets Chromium choose a free one.
TEST(ChromiumTest, ArgumentsTrustOnlyTheTestKeyAndResolveOnlyLoopback) {
  std::wstring asRoot = ChromiumArguments("/tmp/profile dir", "abc=", true);
  EXPECT_NE(asRoot.find(L"\"--user-data-dir=/tmp/profile dir\""), std::wstring::npos);
  EXPECT_NE(asRoot.find(L" --no-sandbox"), std::wstring::npos);
  EXPECT_NE(asRoot.find(L" --ignore-certificate-errors-spki-list=abc="), std::wstring::npos);
  EXPECT_NE(asRoot.find(L"\"--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1, "
                        L"EXCLUDE 127.0.0.2\""),
            std::wstring::npos);
  EXPECT_NE(asRoot.find(L" --remote-debugging-port=0"), std::wstring::npos);
  // With an empty hash the certificate exception is left out entirely, not passed with an empty
  // value.
  std::wstring plain = ChromiumArguments("/tmp/p", "", false);
  EXPECT_EQ(plain.find(L"--no-sandbox"), std::wstring::npos);
  EXPECT_EQ(plain.find(L"spki"), std::wstring::npos);
}

TEST(ChromiumTest, HostMapAddsLoopbackNamesBeforeTheCatchAll) {
  // Only the first two entries survive. The others are dropped one by one: an empty entry, a name
  // with a space, an address that is not loopback, port 99999 above 65535, a missing port, and an
  // address with five parts.
  const std::vector<CHostMapping> map = ParseHostMap(
      "login.example.test=127.0.0.1:8443,b.test=localhost:1,,bad name=127.0.0.1:1,"
      "far.test=192.0.2.1:443,port.test=127.0.0.1:99999,noport.test=127.0.0.1,c.test=127.0.0.1.5:1");
  EXPECT_EQ(map,
            (std::vector<CHostMapping>{{"login.example.test", "127.0.0.1:8443"}, {"b.test", "localhost:1"}}));
  EXPECT_TRUE(ParseHostMap("").empty());
  std::wstring line = ChromiumArguments("/tmp/p", "", false, false, map);
  // The search text spans the end of the mappings and the start of the catch-all, so it fails if
  // their order changes. The mappings also keep the order of the input.
  EXPECT_NE(
      line.find(L"\"--host-resolver-rules=MAP login.example.test 127.0.0.1:8443, MAP b.test localhost:1, "
                L"MAP * ~NOTFOUND, EXCLUDE localhost,"),
      std::wstring::npos)
      << line;
}

// Keys made with openssl; the hashes are what `openssl pkey -pubout -outform DER | openssl dgst
// -sha256 -binary | base64` gives for them.
TEST(SpkiHashTest, MatchesOpenSslForRsaAndEcKeys) {
  // The hash covers the public key, not the file it came in, so both encodings of one private key
  // must give the same value.
  EXPECT_EQ(SpkiHashOfPrivateKeyPem(kRsaPkcs8), kRsaHash);
  EXPECT_EQ(SpkiHashOfPrivateKeyPem(kRsaPkcs1), kRsaHash);
  EXPECT_EQ(SpkiHashOfPrivateKeyPem(kEcPkcs8), kEcHash);
  EXPECT_EQ(SpkiHashOfPrivateKeyPem(kEcSec1), kEcHash);
  // Text without a key gives an empty string instead of an error.
  EXPECT_EQ(SpkiHashOfPrivateKeyPem("no key here"), "");
}

}  // namespace
}  // namespace kx::devtools
