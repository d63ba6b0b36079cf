// Loading, working and unloading the built module a hundred times, with logins and site queries
// still under way when the host calls KXSSOUnit and FreeLibrary.
#include <windows.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/feature_config_writer.h"
#include "e2e/module_package.h"
#include "e2e/signin_host.h"
#include "e2e/site_control.h"
#include "stress/site_scripts.h"
#include "support/fixtures.h"
#include "support/module/module_exports.h"
#include "support/pump/message_pump.h"

namespace kx::test {
namespace {

constexpr int kCycles = 100;
constexpr DWORD kWaitMs = 30000;
// Threads that a hundred cycles may leave behind in all: the shared browser client's and the
// system's pools, not one for each cycle.
constexpr size_t kThreadSlack = 24;

// Sinks that a test keeps in a container until its end.
struct CKeptTicketSink final : CTicketSink {
  using CTicketSink::CTicketSink;
};
struct CKeptCheckSink final : CCheckSink {
  using CCheckSink::CCheckSink;
};

// Dispatches this thread's messages until done() holds or the time is up, waking at each
// callback; done().
bool Pump(const CCallbackEvent& event, const std::function<bool()>& done, DWORD timeoutMs = kWaitMs) {
  return PumpUntil(done, {.wake = event.Handle()}, timeoutMs);
}

// Windows of this thread, child windows included, whose instance is one of the modules.
size_t WindowsOf(HMODULE a, HMODULE b) {
  struct Search {
    HMODULE a, b;
    size_t found;
  } search{a, b, 0};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        const auto instance = reinterpret_cast<HMODULE>(::GetWindowLongPtrW(hwnd, GWLP_HINSTANCE));
        if (instance != nullptr && (instance == s->a || instance == s->b)) ++s->found;
        ::EnumChildWindows(
            hwnd,
            [](HWND child, LPARAM p) -> BOOL {
              auto* inner = reinterpret_cast<Search*>(p);
              const auto owner = reinterpret_cast<HMODULE>(::GetWindowLongPtrW(child, GWLP_HINSTANCE));
              if (owner != nullptr && (owner == inner->a || owner == inner->b)) ++inner->found;
              return TRUE;
            },
            param);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A top-level window of this thread (the login dialog is one, hidden or shown).
bool HasThreadWindow(HMODULE module, bool visibleOnly) {
  struct Search {
    HMODULE module;
    bool visibleOnly, found;
  } search{module, visibleOnly, false};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (s->visibleOnly && !::IsWindowVisible(hwnd)) return TRUE;
        wchar_t name[128] = {};
        ::GetClassNameW(hwnd, name, ARRAYSIZE(name));
        // The login dialog: a dialog-class window, not the manager's hidden frame window.
        if (std::wstring(name) != L"#32770") return TRUE;
        s->found = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

size_t ThreadCount() {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 entry{sizeof(entry)};
  size_t count = 0;
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
  }
  ::CloseHandle(snapshot);
  return count;
}

size_t RequestsAtSite(const std::wstring& path, const std::wstring& siteName) {
  std::string log;
  SiteControl(L"GET", L"/_kx/requests?path=" + path + L"&site=" + siteName, "", &log);
  const std::string needle(path.begin(), path.end());
  size_t count = 0;
  for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++count;
  return count;
}

class LoadUnload : public ::testing::Test {
 protected:
  void SetUp() override {
    m_origin = TestSiteOrigin();
    ASSERT_FALSE(m_origin.empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    m_webView2Origin = L"https://127.0.0.1" + m_origin.substr(m_origin.rfind(L':'));
    ASSERT_TRUE(m_config.SetWebView2(m_webView2Origin.substr(8), true));
  }

  CFeatureConfigWriter m_config;
  CCallbackEvent m_event;
  std::wstring m_origin;
  std::wstring m_webView2Origin;
};

// Every cycle loads the module, gets a ticket (from a login every 25th cycle, both dialogs, else
// from the cache inside the call), and every tenth cycle leaves a login under way for the unload:
// the dialog made and navigating, or shown and waiting for the user, or an identity-service login.
// No site query is made, so nothing pins the module: it must be gone after each FreeLibrary.
TEST_F(LoadUnload, HundredCyclesWithLoginsInFlightUnloadCleanly) {
  CModulePackage package({});
  const std::wstring direct = m_origin + L"/" + FreshSiteName(L"direct");
  const std::wstring directWebView2 = m_webView2Origin + L"/" + FreshSiteName(L"direct");
  std::deque<CKeptTicketSink> inFlight;  // kept to the end: a late callback is seen
  std::deque<CKeptCheckSink> inFlightChecks;
  const size_t threadsBefore = ThreadCount();
  std::wstring cached;  // the site whose ticket the cache holds: one site at a time
  for (int cycle = 0; cycle < kCycles && !HasFatalFailure(); ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    CTicketSink sink(m_event);  // outlives the module's copy below
    HMODULE module = package.Load();
    ASSERT_NE(module, nullptr) << ::GetLastError();
    const HMODULE vdk = ::GetModuleHandleW((package.Folder() + L"VDKDll64.dll").c_str());
    const CModuleExports kx(module);
    ASSERT_TRUE(kx.Complete());
    // However the cycle ends, the host leaves as a host must: KXSSOUnit, then FreeLibrary.
    struct CLeave {
      const CModuleExports& kx;
      HMODULE module;
      ~CLeave() {
        if (module == nullptr) return;
        kx.Unit();
        ::FreeLibrary(module);
      }
    } leave{kx, module};

    // A login every 25 cycles, in either dialog; else the cached ticket.
    const bool login = cached.empty() || cycle % 25 == 12;
    const std::wstring& url = login ? (cycle % 50 == 12 ? directWebView2 : direct) : cached;
    ASSERT_TRUE(kx.GetSSOTicket(&sink, nullptr, url.c_str(), login, FALSE, nullptr));
    if (!login) {
      ASSERT_EQ(sink.tickets.size(), 1u) << "the cached ticket comes before KXGetSSOTicket returns";
    } else {
      ASSERT_TRUE(Pump(m_event, [&] { return !sink.tickets.empty(); }));
      cached = url;
    }
    ASSERT_EQ(sink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
    EXPECT_EQ(TicketElement(sink.tickets[0].text, L"siteurl"), url.substr(url.rfind(L'/') + 1));

    // Every tenth cycle leaves a login under way, each kind in turn.
    switch (cycle % 10 != 9 ? 2 : (cycle / 10) % 3 == 0 ? 1 : (cycle / 10) % 3 == 1 ? 3 : 0) {
      case 1: {  // the dialog made and navigating to a form that waits for the user
        inFlight.emplace_back(m_event);
        const std::wstring form = m_origin + L"/" + FreshSiteName(L"form");
        ASSERT_TRUE(kx.GetSSOTicket(&inFlight.back(), nullptr, form.c_str(), TRUE, FALSE, nullptr));
        ASSERT_TRUE(Pump(m_event, [&] { return HasThreadWindow(module, false); }));
        break;
      }
      case 2:  // nothing under way
        break;
      case 3: {  // the form shown, waiting for the user
        inFlight.emplace_back(m_event);
        const std::wstring form = m_origin + L"/" + FreshSiteName(L"form");
        ASSERT_TRUE(kx.GetSSOTicket(&inFlight.back(), nullptr, form.c_str(), TRUE, FALSE, nullptr));
        ASSERT_TRUE(Pump(m_event, [&] { return HasThreadWindow(module, true); }));
        break;
      }
      default: {  // an identity-service login, made and navigated inside the call
        inFlightChecks.emplace_back(m_event);
        const std::wstring form =
            (cycle % 8 == 0 ? m_webView2Origin : m_origin) + L"/" + FreshSiteName(L"form");
        kx.CheckZJTicket(&inFlightChecks.back(), nullptr, form.c_str(), nullptr, FALSE);
        break;
      }
    }

    leave.module = nullptr;
    ASSERT_TRUE(kx.Unit());
    EXPECT_EQ(WindowsOf(module, vdk), 0u) << "a window of the module outlived KXSSOUnit";
    ASSERT_TRUE(::FreeLibrary(module));
    EXPECT_FALSE(IsModuleLoaded(package.ModulePath())) << "something kept the module loaded";
    EXPECT_FALSE(IsModuleLoaded(package.Folder() + L"VDKDll64.dll"));
    PumpPending();  // a timer or message of the freed module would crash here
  }
  for (const auto& sink : inFlight) EXPECT_TRUE(sink.tickets.empty()) << "a callback after KXSSOUnit";
  for (const auto& sink : inFlightChecks) EXPECT_TRUE(sink.logins.empty()) << "a callback after KXSSOUnit";
  const size_t threadsAfter = ThreadCount();
  EXPECT_LE(threadsAfter, threadsBefore + kThreadSlack) << "threads before: " << threadsBefore;
}

// The same with the support and site-type queries under way at the unload, their replies held at
// the site. The first query pins the module (kxsso.h): later loads reuse it. Half the hosts cancel
// their requests before they leave; the others leave them queued, and the next host's first call
// sends them on (kxsso.h, KXSSOUnit): each request still gets exactly one answer, and the dropped
// site-type queries none.
TEST_F(LoadUnload, HundredCyclesWithSiteQueriesInFlightAnswerEachRequestOnce) {
  CModulePackage package({});
  const std::wstring slow = FreshSiteName(L"acme");
  const std::wstring slowUrl = m_origin + L"/" + slow;
  const std::string slowName(slow.begin(), slow.end());
  const stress::CSiteScript delay(
      "{\"match\":{\"path\":\"/dispatcher/FederatedSSO.do\",\"query\":{\"siteurl\":\"" + slowName +
      "\",\"AT\":\"config\"}},\"delayMs\":400,\"times\":1000}");
  ASSERT_TRUE(delay.Added());
  // The site-type replies are held longer still: each is under way when its host leaves.
  const stress::CSiteScript held(
      "{\"match\":{\"path\":\"/TVOService/XMLService\"},\"delayMs\":3000,\"times\":1000}");
  ASSERT_TRUE(held.Added());
  std::deque<CKeptTicketSink> sinks;
  std::deque<CKeptCheckSink> checks;
  HMODULE module = nullptr;
  // The module stays loaded after the test: whatever happens, no request of these sinks may stay.
  struct CForget {
    const std::wstring path;
    std::deque<CKeptTicketSink>& sinks;
    ~CForget() {
      const HMODULE loaded = ::GetModuleHandleW(path.c_str());
      if (loaded == nullptr) return;
      const CModuleExports kx(loaded);
      for (auto& sink : sinks) {
        kx.Cancel(&sink, KXSSO_REQUEST_TICKET);
        kx.Cancel(&sink, KXSSO_REQUEST_SUPPORT);
      }
      kx.Unit();
    }
  } forget{package.ModulePath(), sinks};
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    const bool cancels = cycle % 2 == 0;
    const bool last = cycle == kCycles - 1;
    module = package.Load();
    ASSERT_NE(module, nullptr);
    const CModuleExports kx(module);
    ASSERT_TRUE(kx.Complete());
    sinks.emplace_back(m_event);
    checks.emplace_back(m_event);
    CTicketSink& sink = sinks.back();
    const size_t seen = RequestsAtSite(L"/dispatcher/FederatedSSO.do", slow);
    ASSERT_TRUE(kx.IsSupportSSO(&sink, nullptr, slowUrl.c_str(), nullptr));
    ASSERT_TRUE(kx.CheckSiteType(&checks.back(), (m_origin + L"/" + FreshSiteName(L"zj")).c_str()));
    if (cancels) {
      const std::wstring form = m_origin + L"/" + FreshSiteName(L"form");
      ASSERT_TRUE(kx.GetSSOTicket(&sink, nullptr, form.c_str(), TRUE, FALSE, nullptr));
    }
    ASSERT_TRUE(Pump(m_event, [&] { return RequestsAtSite(L"/dispatcher/FederatedSSO.do", slow) > seen; }))
        << "the support query did not reach the site";
    if (last) break;
    if (cancels) {
      // A host that leaves cancels its requests first: each is answered inside the call.
      ASSERT_TRUE(kx.Cancel(&sink, KXSSO_REQUEST_SUPPORT));
      ASSERT_TRUE(kx.Cancel(&sink, KXSSO_REQUEST_TICKET));
      ASSERT_EQ(sink.supports.size(), 1u);
      ASSERT_EQ(sink.tickets.size(), 1u);
    }
    ASSERT_TRUE(kx.Unit());
    ASSERT_TRUE(::FreeLibrary(module));
    EXPECT_TRUE(IsModuleLoaded(package.ModulePath())) << "the module that sent a query stays loaded";
    PumpPending();
  }
  // The last host stays until every kept request has had its answer.
  const auto allAnswered = [&] {
    for (const auto& sink : sinks) {
      if (sink.supports.empty()) return false;
    }
    return !checks.back().siteTypes.empty();
  };
  EXPECT_TRUE(Pump(m_event, allAnswered, 60000));
  const CModuleExports kx(module);
  for (size_t i = 0; i < sinks.size(); ++i) {
    SCOPED_TRACE("host " + std::to_string(i));
    ASSERT_EQ(sinks[i].supports.size(), 1u);
    const bool cancelled = i % 2 == 0 && i + 1 != sinks.size();
    EXPECT_EQ(sinks[i].supports[0].result,
              static_cast<DWORD>(cancelled ? KXSSO_RESULT_CANCELLED : KXSSO_RESULT_SUCCESS));
    EXPECT_EQ(sinks[i].tickets.size(), cancelled ? 1u : 0u);
    EXPECT_EQ(checks[i].siteTypes.size(), i + 1 == sinks.size() ? 1u : 0u) << "a dropped query answered";
  }
  kx.Unit();
  ::FreeLibrary(module);
  PumpPending();
}

}  // namespace
}  // namespace kx::test
