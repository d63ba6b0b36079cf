// What a WebView2 start that fails leaves behind: the dialog's start waits for the browser while
// it dispatches the host's messages, so the host may call the module meanwhile, and the login object
// whose dialog failed is replaced by one of the browser control.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "e2e/feature_config_writer.h"
#include "e2e/signin_host.h"
#include "e2e/site_control.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

constexpr char kStartWaits[] = "is webeview, need WaitInitResult,";
constexpr char kStartEnded[] = "CWebViewLoginDlg::WaitInitReturn,";
constexpr char kStartFailed[] = "WaitInitResult fail";
constexpr char kBrowserControlDialog[] = "CSSOBrowserDlg::CreateDlg";
constexpr UINT kInsidePollMs = 50;

// Sets KX_WEBVIEW2_START, which the WebView2 stand-in reads at each start, while it lives.
class CWebView2Start {
 public:
  explicit CWebView2Start(const wchar_t* mode) { ::SetEnvironmentVariableW(L"KX_WEBVIEW2_START", mode); }
  ~CWebView2Start() { ::SetEnvironmentVariableW(L"KX_WEBVIEW2_START", nullptr); }
  CWebView2Start(const CWebView2Start&) = delete;
  CWebView2Start& operator=(const CWebView2Start&) = delete;
};

// Runs an action once, from a thread timer that the module's own wait dispatches, as soon as the
// trace shows that the WebView2 start is waiting and has not ended.
class CCallInsideStart {
 public:
  CCallInsideStart(const CTraceFile& trace, std::function<void()> action)
      : m_trace(trace), m_action(std::move(action)) {
    s_current = this;
    m_timer = ::SetTimer(nullptr, 0, kInsidePollMs, &CCallInsideStart::OnTimer);
  }
  ~CCallInsideStart() {
    if (m_timer != 0) ::KillTimer(nullptr, m_timer);
    s_current = nullptr;
  }
  CCallInsideStart(const CCallInsideStart&) = delete;
  CCallInsideStart& operator=(const CCallInsideStart&) = delete;
  bool Called() const { return m_called; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    CCallInsideStart* self = s_current;
    if (self == nullptr || self->m_called) return;
    if (!self->m_trace.Contains(kStartWaits) || self->m_trace.Contains(kStartEnded)) return;
    self->m_called = true;
    ::KillTimer(nullptr, std::exchange(self->m_timer, 0));
    self->m_action();
  }

  static inline CCallInsideStart* s_current = nullptr;
  const CTraceFile& m_trace;
  std::function<void()> m_action;
  UINT_PTR m_timer = 0;
  bool m_called = false;
};

class SignInWebView2Start : public ::testing::Test {
 protected:
  void SetUp() override {
    m_origin = TestSiteOrigin();
    ASSERT_FALSE(m_origin.empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    m_authority = L"127.0.0.1" + m_origin.substr(m_origin.rfind(L':'));
    ASSERT_TRUE(m_config.SetWebView2(m_authority, true));
  }
  void TearDown() override {
    SiteControl(L"DELETE", L"/_kx/scripts", "");
    if (!HasFailure()) return;
    for (const std::string& record : m_trace.Records()) std::printf("trace: %s\n", record.c_str());
  }
  std::wstring WebViewSiteUrl(const std::wstring& name) const {
    return L"https://" + m_authority + L"/" + name;
  }

  CFeatureConfigWriter m_config;
  CTraceFile m_trace;
  std::wstring m_origin;
  std::wstring m_authority;
};

struct NestedLoginCase {
  const char* what;
  const wchar_t* start;  // KX_WEBVIEW2_START
  bool identityProvider;
};

void PrintTo(const NestedLoginCase& param, std::ostream* out) { *out << param.what; }

class SignInWebView2NestedLogin : public SignInWebView2Start,
                                  public ::testing::WithParamInterface<NestedLoginCase> {};

// A direct login asked for while a queued request's WebView2 dialog waits for its browser is not
// dropped with that dialog: it runs in the browser control that takes over.
TEST_P(SignInWebView2NestedLogin, DirectLoginAskedForDuringAFailingStartSignsInInTheFallBack) {
  const NestedLoginCase& param = GetParam();
  CProviderSignIn provider(L"Google", "alice");
  ASSERT_TRUE(provider.Set());
  CSignInHost host;
  ASSERT_TRUE(host.Loaded());
  const CWebView2Start start(param.start);
  const std::wstring directUrl = WebViewSiteUrl(FreshSiteName(L"direct"));
  const auto answered = [&] {
    return param.identityProvider ? host.thirdPartySink.results.size() : host.checkSink.logins.size();
  };
  CCallInsideStart inside(m_trace, [&] {
    if (param.identityProvider) {
      host.GetThirdPartyOAuthToken(&host.thirdPartySink, nullptr, 0, WebViewSiteUrl(L"acme").c_str());
    } else {
      host.CheckZJTicket(&host.checkSink, nullptr, directUrl.c_str(), nullptr, FALSE);
    }
  });

  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, WebViewSiteUrl(FreshSiteName(L"direct")).c_str(),
                                TRUE, FALSE, nullptr));
  ASSERT_TRUE(host.PumpUntil([&] { return m_trace.Contains(kStartFailed); }));
  ASSERT_TRUE(inside.Called())
      << "the direct login was not asked for during the start: this test shows nothing";
  ASSERT_TRUE(host.PumpUntil([&] { return answered() > 0 && !host.ticketSink.tickets.empty(); }, 30000))
      << "the direct login (" << answered() << " answers) and the queued request ("
      << host.ticketSink.tickets.size() << ") are answered";

  ASSERT_EQ(answered(), 1u);
  if (param.identityProvider) {
    EXPECT_EQ(host.thirdPartySink.results[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
    EXPECT_EQ(host.thirdPartySink.results[0].userName, L"alice");
  } else {
    EXPECT_EQ(host.checkSink.logins[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
    EXPECT_FALSE(host.checkSink.logins[0].ticket.empty());
  }
  ASSERT_EQ(host.ticketSink.tickets.size(), 1u);
  EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_TRUE(m_trace.Contains(kBrowserControlDialog)) << "the logins went on in the browser control";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SignInWebView2NestedLogin,
    ::testing::Values(NestedLoginCase{"IdentityServiceTimedOut", L"never", false},
                      NestedLoginCase{"IdentityServiceLateFailure", L"fail:3000", false},
                      NestedLoginCase{"IdentityProviderTimedOut", L"never", true},
                      NestedLoginCase{"IdentityProviderLateFailure", L"fail:3000", true}),
    [](const ::testing::TestParamInfo<NestedLoginCase>& info) { return std::string(info.param.what); });

// Holds back the site's answer to the support query of SITENAME.
bool DelaySupportAnswer(const std::wstring& siteName, int delayMs) {
  const std::string name(siteName.begin(), siteName.end());
  return SiteControl(L"POST", L"/_kx/scripts",
                     "{\"match\":{\"path\":\"/dispatcher/FederatedSSO.do\",\"query\":{\"siteurl\":\"" + name +
                         "\",\"AT\":\"config\"}},\"delayMs\":" + std::to_string(delayMs) + ",\"times\":1}") ==
         201;
}

// The support query of one site runs in the login object whose WebView2 dialog then fails; the
// query goes with that object, so that its late answer cannot reach the next site's requests.
TEST_F(SignInWebView2Start, SupportQueryOfAFailedWebView2LoginObjectAnswersNoOtherSite) {
  CSignInHost host;
  ASSERT_TRUE(host.Loaded());
  CTicketSink otherSink(host.event);
  const std::wstring firstSite = FreshSiteName(L"acme");   // supports single sign-on
  const std::wstring nextSite = FreshSiteName(L"nonsso");  // does not
  ASSERT_TRUE(DelaySupportAnswer(firstSite, 3000));
  ASSERT_TRUE(DelaySupportAnswer(nextSite, 6000));
  const CWebView2Start start(L"fail");

  // One tick asks the support query and then starts the failing dialog. The ticket login then
  // waits for the user in the browser control (a login that ends would detach every query).
  ASSERT_TRUE(host.IsSupportSSO(&host.ticketSink, nullptr, WebViewSiteUrl(firstSite).c_str(), nullptr));
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, WebViewSiteUrl(FreshSiteName(L"form")).c_str(),
                                TRUE, FALSE, nullptr));
  ASSERT_TRUE(host.PumpUntil([&] { return m_trace.Contains(kStartFailed); }));
  ASSERT_TRUE(m_trace.Contains("--> CSSOLoginCommon::GetSSOFlag")) << "no query ran: this test shows nothing";
  ASSERT_TRUE(host.ticketSink.supports.empty()) << "the first site's query has not been answered yet";

  // The first site's request is withdrawn and another site's is asked.
  ASSERT_TRUE(host.Cancel(&host.ticketSink, KXSSO_REQUEST_SUPPORT));
  ASSERT_TRUE(host.IsSupportSSO(&otherSink, nullptr, (m_origin + L"/" + nextSite).c_str(), nullptr));
  ASSERT_TRUE(host.PumpUntil([&] { return !otherSink.supports.empty(); }, 20000));
  EXPECT_EQ(otherSink.supports[0].result, static_cast<DWORD>(KXSSO_RESULT_NOT_SUPPORTED))
      << "the next site got its own answer, not the first site's";
  ASSERT_EQ(host.ticketSink.supports.size(), 1u);
  EXPECT_EQ(host.ticketSink.supports[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
}

}  // namespace
}  // namespace kx::test
