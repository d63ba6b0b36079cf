// The site clients' hop from a token refresh back to the user-interface thread, with the refresh
// made by the process-wide OAuth manager against the test site's token endpoint.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "site_client_support.h"
#include "siteapi/request/oauth_helper.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/xml/rv_xml_ctrl.h"
#include "support/refuse_window_class.h"

namespace kx::test {
namespace {

constexpr wchar_t kService[] = L"/TVOService/XMLService";
constexpr wchar_t kTokenPath[] = L"/authorization/oauth/token";
constexpr wchar_t kHopClassPrefix[] = L"oauth.help.class-";

// Records every refresh result it is given, in a list that outlives it.
class CHopProbe : public CRvCtrlOAuthHelper {
 public:
  explicit CHopProbe(std::vector<long>& results) : m_results(results) {}
  void OnGetOAuthToken(long hr) override { m_results.push_back(hr); }

 private:
  std::vector<long>& m_results;
};

// The window classes of this thread's windows (top-level and message-only) that the hop made.
std::vector<std::wstring> HopWindowClasses() {
  std::vector<std::wstring> classes;
  const auto collect = [&classes](HWND hWnd) {
    if (::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId()) return;
    wchar_t name[256] = {};
    const int length = ::GetClassNameW(hWnd, name, ARRAYSIZE(name));
    if (std::wstring(name, static_cast<size_t>(length)).starts_with(kHopClassPrefix))
      classes.emplace_back(name);
  };
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hWnd, LPARAM lParam) -> BOOL {
        (*reinterpret_cast<decltype(collect)*>(lParam))(hWnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&collect));
  for (HWND hWnd = ::FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); hWnd;
       hWnd = ::FindWindowExW(HWND_MESSAGE, hWnd, nullptr, nullptr)) {
    collect(hWnd);
  }
  return classes;
}

class OAuthHopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSite();
    // The refresh waits at the site, so that everything the test does meanwhile joins it.
    ASSERT_TRUE(
        AddSiteScript(R"({"match": {"path": "/authorization/oauth/token"}, "delayMs": 1000, "times": 1})"));
    ASSERT_FALSE(SignInWithOAuth(L"acme", "alice", true).empty());
  }
  void TearDown() override { SignOutOfOAuth(); }
  static void Configure(CRvXMLCtrl& client) {
    client.m_strServer = client.m_strHost = SiteServer();
    client.m_strSiteName = L"acme";
    client.m_strUserId = L"alice";
    client.m_strSessionTicket = L"not-a-ticket";
  }
};

TEST_F(OAuthHopTest, EveryRefreshCallOfAClientIsAnsweredOnceThroughItsOneWindow) {
  const auto classes = [](const std::vector<std::wstring>& windows) {
    return std::set<std::wstring>(windows.begin(), windows.end()).size();
  };
  const std::vector<std::wstring> before = HopWindowClasses();
  std::vector<long> firstResults;
  std::vector<long> secondResults;
  CHopProbe first(firstResults);
  CHopProbe second(secondResults);
  first.DoRefreshOAuth();
  first.DoRefreshOAuth();
  const std::vector<std::wstring> afterFirst = HopWindowClasses();
  EXPECT_EQ(afterFirst.size(), before.size() + 1) << "one window for both calls";
  EXPECT_EQ(classes(afterFirst), classes(before) + 1) << "one class for both calls";
  second.DoRefreshOAuth();
  const std::vector<std::wstring> afterSecond = HopWindowClasses();
  EXPECT_EQ(afterSecond.size(), before.size() + 2);
  EXPECT_EQ(classes(afterSecond), classes(before) + 2) << "each client has a class of its own";

  ASSERT_TRUE(PumpUntil([&] { return firstResults.size() >= 2 && !secondResults.empty(); }));
  ASSERT_EQ(firstResults.size(), 2u);
  ASSERT_EQ(secondResults.size(), 1u);
  EXPECT_GE(firstResults[0], 0);
  EXPECT_EQ(firstResults[1], firstResults[0]);
  EXPECT_EQ(secondResults[0], firstResults[0]);
  EXPECT_EQ(GrantedCount(L"acme"), 1) << "the three calls joined one refresh";
}

TEST_F(OAuthHopTest, ClientDestroyedWhileItsRefreshRunsGetsNothing) {
  CResultWindow gone;
  CResultWindow kept;
  std::vector<long> doomedProbeResults;
  auto doomedProbe = std::make_unique<CHopProbe>(doomedProbeResults);
  auto doomed = std::make_unique<CRvXMLCtrl>();
  CRvXMLCtrl survivor;
  Configure(*doomed);
  Configure(survivor);
  // All three ask for the refresh, in this order; the clients park their requests until it ends.
  doomedProbe->DoRefreshOAuth();
  ASSERT_TRUE(doomed->CheckUser(gone.Get(), std::wstring(L"bob")));
  ASSERT_TRUE(survivor.CheckUser(kept.Get(), std::wstring(L"alice")));
  ASSERT_TRUE(PumpUntil([] { return !SiteRequests(kTokenPath).empty(); }));
  doomedProbe.reset();
  doomed.reset();

  // The refresh ends for both: the survivor's answer comes after whatever the other's completion did.
  ASSERT_TRUE(kept.WaitFor(WM_XMLRESPONSE));
  EXPECT_EQ(kept.Messages().back().wParam, MAKEWPARAM(1, 10));
  auto* pRecord = reinterpret_cast<CXMLParam*>(kept.Messages().back().lParam);
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(pRecord->m_strEmail, L"alice@acme.example");
  pRecord->Release();
  EXPECT_EQ(GrantedCount(L"acme"), 1);
  EXPECT_TRUE(gone.Messages().empty());
  EXPECT_TRUE(doomedProbeResults.empty()) << "no call reaches a destroyed client";
  const Json::Value requests = SiteRequests(kService);
  ASSERT_EQ(requests.size(), 1u) << "only the survivor's request is sent";
  EXPECT_EQ(requests[0]["body"].asString().find("bob"), std::string::npos);
}

TEST_F(OAuthHopTest, ARequestWhoseRefreshHasNoWindowIsAnsweredAtOnce) {
  CResultWindow window;
  std::vector<long> probeResults;
  CHopProbe probe(probeResults);
  CRvXMLCtrl client;
  Configure(client);
  {
    CRefuseWindowClass refuse(kHopClassPrefix);
    ASSERT_TRUE(refuse.IsActive());
    probe.DoRefreshOAuth();
    ASSERT_EQ(probeResults.size(), 1u) << "answered inside the call";
    EXPECT_LT(probeResults[0], 0);
    ASSERT_TRUE(client.CheckUser(window.Get(), std::wstring(L"alice")));
    EXPECT_EQ(refuse.Refused(), 2);
  }
  // The parked request is answered as after a failed refresh, and no refresh was asked for.
  ASSERT_TRUE(window.WaitFor(WM_XMLRESPONSE));
  EXPECT_EQ(HIWORD(window.Messages().back().wParam), 10);
  EXPECT_NE(LOWORD(window.Messages().back().wParam), 1);
  if (auto* pRecord = reinterpret_cast<CXMLParam*>(window.Messages().back().lParam)) pRecord->Release();
  EXPECT_TRUE(SiteRequests(kTokenPath).empty());
  EXPECT_TRUE(SiteRequests(kService).empty());

  // The next call makes the window, and the refresh goes on as usual.
  ASSERT_TRUE(client.CheckUser(window.Get(), std::wstring(L"alice")));
  ASSERT_TRUE(window.WaitFor(WM_XMLRESPONSE, 2));
  EXPECT_EQ(window.Messages().back().wParam, MAKEWPARAM(1, 10));
  if (auto* pRecord = reinterpret_cast<CXMLParam*>(window.Messages().back().lParam)) pRecord->Release();
  EXPECT_EQ(probeResults.size(), 1u);
}

}  // namespace
}  // namespace kx::test
