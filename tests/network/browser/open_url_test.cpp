// COpenUrl: a page in a new Internet Explorer window watched until the user closes it, or in the
// default browser.
#include "network/browser/open_url.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <wrl/client.h>

#include <functional>
#include <memory>
#include <string>

#include "network/browser/browser_fixtures.h"
#include "network/browser/fake_internet_explorer.h"
#include "network/browser/ie_page.h"
#include "platform/com_init.h"
#include "platform/unique_resource.h"
#include "support/pump/message_pump.h"

namespace {

using kx::test::CFakeInternetExplorer;
using kx::test::CHttpHandler;
using kx::test::CPrivateUserHive;
using kx::test::CUrlRecorder;
using kx::test::PumpUntil;

constexpr wchar_t kUrl[] = L"https://127.0.0.1:8443/acme/meeting?MK=123";

// A window of the test's thread that counts WM_OPENURLCLOSED and may act on it.
class COwnerWindow {
 public:
  COwnerWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &COwnerWindow::Procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KxTestOpenUrlOwner";
    ::RegisterClassW(&wc);
    m_hWnd =
        ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
  }
  ~COwnerWindow() { ::DestroyWindow(m_hWnd); }
  COwnerWindow(const COwnerWindow&) = delete;
  COwnerWindow& operator=(const COwnerWindow&) = delete;

  HWND Get() const { return m_hWnd; }
  int Closed() const { return m_closed; }
  std::function<void()> onClosed;

 private:
  static LRESULT CALLBACK Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      ::SetWindowLongPtrW(
          hWnd, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<COwnerWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (self && message == WM_OPENURLCLOSED) {
      ++self->m_closed;
      if (self->onClosed) self->onClosed();
      return 0;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
  }

  HWND m_hWnd = nullptr;
  int m_closed = 0;
};

class OpenUrlInIE : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_com.Succeeded());
    ASSERT_TRUE(m_ie.IsRegistered());
    ASSERT_NE(m_owner.Get(), nullptr);
  }

  // True while timer 1003 still runs on the opener's window.
  static bool IsWatching(const COpenUrl& opener) {
    const HWND hWnd = opener.GetTimerWindow();
    // Setting the timer again would restart it; killing tells whether it was there, so set it
    // back when it was.
    if (!hWnd || !::KillTimer(hWnd, COpenUrl::kWatchTimerId)) return false;
    ::SetTimer(hWnd, COpenUrl::kWatchTimerId, COpenUrl::kWatchPeriodMs, nullptr);
    return true;
  }

  kx::platform::CComInit m_com{COINIT_APARTMENTTHREADED};
  CFakeInternetExplorer m_ie;
  COwnerWindow m_owner;
};

TEST_F(OpenUrlInIE, OpensThePageAndReportsOnceWhenTheUserClosesIt) {
  m_ie.Script().pollsUntilComplete = 2;
  m_ie.Script().pollsWhileBusy = 1;
  COpenUrl opener(m_owner.Get(), TRUE);
  ASSERT_TRUE(opener.Open(kUrl));
  EXPECT_EQ(m_ie.Script().navigatedTo, kUrl);
  EXPECT_TRUE(m_ie.Script().visible);
  EXPECT_EQ(m_ie.Script().readyStatePolls, 3);
  EXPECT_EQ(m_ie.Script().busyPolls, 2);
  EXPECT_EQ(m_ie.OutsideReferences(), 1u);
  EXPECT_TRUE(IsWatching(opener));

  // While the page is shown, ticks come and go without a message.
  const int queries = m_ie.Script().documentQueries;
  ASSERT_TRUE(PumpUntil([&] { return m_ie.Script().documentQueries >= queries + 3; }));
  EXPECT_EQ(m_owner.Closed(), 0);

  m_ie.Script().showsDocument = false;  // the user closes the window
  ASSERT_TRUE(PumpUntil([&] { return m_owner.Closed() > 0; }));
  EXPECT_EQ(m_owner.Closed(), 1);
  EXPECT_FALSE(IsWatching(opener));  // so no further message can come
  EXPECT_EQ(m_ie.Script().quits, 1);
  EXPECT_EQ(m_ie.OutsideReferences(), 0u);
}

TEST_F(OpenUrlInIE, TheOwnerMayDeleteTheOpenerWhenTold) {
  auto opener = std::make_unique<COpenUrl>(m_owner.Get(), TRUE);
  m_owner.onClosed = [&] { opener.reset(); };
  ASSERT_TRUE(opener->Open(kUrl));
  m_ie.Script().showsDocument = false;
  ASSERT_TRUE(PumpUntil([&] { return !opener; }));
  EXPECT_EQ(m_owner.Closed(), 1);
  EXPECT_EQ(m_ie.Script().quits, 1);
  EXPECT_EQ(m_ie.OutsideReferences(), 0u);
}

TEST_F(OpenUrlInIE, DestroyingTheOpenerClosesTheWindowSilently) {
  auto opener = std::make_unique<COpenUrl>(m_owner.Get(), TRUE);
  ASSERT_TRUE(opener->Open(kUrl));
  opener.reset();
  EXPECT_EQ(m_ie.Script().quits, 1);
  EXPECT_EQ(m_ie.OutsideReferences(), 0u);
  EXPECT_EQ(m_owner.Closed(), 0);
}

TEST_F(OpenUrlInIE, FailuresQuitTheBrowserAndReportOnlyAfterNavigation) {
  const struct {
    const char* name;
    HRESULT navigateResult;
    bool showsDocument;
    int messages;
  } cases[] = {
      {"navigation fails", E_FAIL, true, 0},
      {"no HTML document", S_OK, false, 1},
  };
  for (const auto& c : cases) {
    m_ie.Script() = {};
    m_ie.Script().navigateResult = c.navigateResult;
    m_ie.Script().showsDocument = c.showsDocument;
    COwnerWindow owner;
    COpenUrl opener(owner.Get(), TRUE);
    EXPECT_FALSE(opener.Open(kUrl)) << c.name;
    EXPECT_EQ(m_ie.Script().quits, 1) << c.name;
    EXPECT_EQ(m_ie.OutsideReferences(), 0u) << c.name;
    EXPECT_EQ(owner.Closed(), c.messages) << c.name;
    EXPECT_EQ(opener.GetTimerWindow(), nullptr) << c.name;
  }
}

TEST_F(OpenUrlInIE, AnotherOpenOfTheSameBrowserKeepsItOnce) {
  COpenUrl opener(m_owner.Get(), TRUE);
  ASSERT_TRUE(opener.Open(kUrl));
  ASSERT_TRUE(opener.Open(L"https://127.0.0.1:8443/acme/second"));
  EXPECT_EQ(m_ie.Script().created, 2);
  EXPECT_EQ(m_ie.Script().quits, 0);
  EXPECT_EQ(m_ie.OutsideReferences(), 1u);
}

TEST_F(OpenUrlInIE, EmptyAndNonWebUrlsStartNothing) {
  COpenUrl opener(m_owner.Get(), TRUE);
  for (const wchar_t* text : {L"", L"C:\\Windows\\notepad.exe", L"\\\\127.0.0.1\\share", L"--no-sandbox"}) {
    EXPECT_FALSE(opener.Open(text)) << text;
  }
  EXPECT_EQ(m_ie.Script().created, 0);
  EXPECT_EQ(m_owner.Closed(), 0);
}

TEST_F(OpenUrlInIE, ThePageWaitEndsAtItsLimit) {
  Microsoft::WRL::ComPtr<IWebBrowser2> browser;
  ASSERT_EQ(::CoCreateInstance(CLSID_InternetExplorer, nullptr, CLSCTX_LOCAL_SERVER,
                               IID_PPV_ARGS(browser.GetAddressOf())),
            S_OK);
  m_ie.Script().pollsUntilComplete = -1;
  EXPECT_FALSE(kx::network::WaitForPageComplete(browser.Get(), 300));
  EXPECT_GT(m_ie.Script().readyStatePolls, 1);
  EXPECT_EQ(m_ie.Script().busyPolls, 0);

  // Complete, but busy for ever.
  m_ie.Script().pollsUntilComplete = 0;
  m_ie.Script().pollsWhileBusy = 1 << 30;
  EXPECT_FALSE(kx::network::WaitForPageComplete(browser.Get(), 300));
  EXPECT_GT(m_ie.Script().busyPolls, 1);
}

// Ends, at its own end, the programs of that name that this process started. Wine's Internet
// Explorer does not quit when asked, and would hold the test's output open after the test.
class CEndChildProcesses {
 public:
  explicit CEndChildProcesses(std::wstring exeName) : m_exeName(std::move(exeName)) {}
  ~CEndChildProcesses() {
    const kx::platform::CHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
         more = ::Process32NextW(snapshot.Get(), &entry)) {
      if (entry.th32ParentProcessID != ::GetCurrentProcessId() ||
          ::_wcsicmp(entry.szExeFile, m_exeName.c_str()))
        continue;
      const kx::platform::CHandle process(
          ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
      if (process) {
        ::TerminateProcess(process.Get(), 0);
        ::WaitForSingleObject(process.Get(), 5000);
      }
    }
  }
  CEndChildProcesses(const CEndChildProcesses&) = delete;
  CEndChildProcesses& operator=(const CEndChildProcesses&) = delete;

 private:
  std::wstring m_exeName;
};

// What the prefix itself offers: Wine's own Internet Explorer, started as a local server.
TEST(OpenUrlInWinesIE, OpensButFindsNoDocument) {
  const CEndChildProcesses endBrowser(L"iexplore.exe");
  const kx::platform::CComInit com(COINIT_APARTMENTTHREADED);
  ASSERT_TRUE(com.Succeeded());
  COwnerWindow owner;
  COpenUrl opener(owner.Get(), TRUE);
  // The window shows no HTML document under Wine, whose HTML engine the testbed leaves out:
  // the open fails after navigation and says so once.
  EXPECT_FALSE(opener.Open(L"https://127.0.0.1:9/never"));
  EXPECT_EQ(owner.Closed(), 1);
  EXPECT_EQ(opener.GetTimerWindow(), nullptr);
}

class OpenUrlInDefaultBrowser : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_hive.IsActive()); }

  CPrivateUserHive m_hive;
  CUrlRecorder m_recorder;
  CHttpHandler m_handler{CHttpHandler::CommandFor(CUrlRecorder::ProgramPath()),
                         CHttpHandler::CommandFor(CUrlRecorder::ProgramPath())};
  COwnerWindow m_owner;
};

TEST_F(OpenUrlInDefaultBrowser, StartsTheHandlerAndWatchesNothing) {
  COpenUrl opener(m_owner.Get(), FALSE);
  EXPECT_FALSE(opener.Open(L"C:\\Windows\\notepad.exe"));
  EXPECT_FALSE(opener.Open(L""));
  ASSERT_TRUE(opener.Open(kUrl));
  ASSERT_TRUE(m_recorder.WaitForLaunches(1));
  const auto launches = m_recorder.Launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].args, std::vector<std::wstring>{kUrl});
  EXPECT_EQ(opener.GetTimerWindow(), nullptr);
  EXPECT_EQ(m_owner.Closed(), 0);
}

}  // namespace
