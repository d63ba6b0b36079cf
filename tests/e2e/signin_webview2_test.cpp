// Logins in the WebView2 dialog, chosen per host by the toggle "EnableWebView2" in the suite's
// feature-configuration file, and the fall-back to the browser control when WebView2 cannot start.
// The site answers on 127.0.0.1 as well as localhost, so the toggle is set for 127.0.0.1 only.
#include <gtest/gtest.h>

#include <cstdio>

#include "e2e/feature_config_writer.h"
#include "e2e/signin_host.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

constexpr char kWebView2Chosen[] =
    "CSSOLoginWrapper::CheckBrowserType, EnableWebView2 toggle,,currentToggle=TRUE";
constexpr char kWebView2Dialog[] = "CWebViewLoginDlg::CreateDlg";
constexpr char kWebView2Failed[] = "WaitInitResult fail";
constexpr char kBrowserControlDialog[] = "CSSOBrowserDlg::CreateDlg";

class SignInWebView2 : public ::testing::Test {
 protected:
  void SetUp() override {
    m_origin = TestSiteOrigin();
    ASSERT_FALSE(m_origin.empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    m_authority = L"127.0.0.1" + m_origin.substr(m_origin.rfind(L':'));
    ASSERT_TRUE(m_config.SetWebView2(m_authority, true));
  }
  void TearDown() override {
    if (!HasFailure()) return;
    for (const std::string& record : m_trace.Records()) std::printf("trace: %s\n", record.c_str());
  }
  std::wstring SiteUrl(const std::wstring& name) const { return L"https://" + m_authority + L"/" + name; }

  CFeatureConfigWriter m_config;
  CTraceFile m_trace;
  std::wstring m_origin;
  std::wstring m_authority;
};

TEST_F(SignInWebView2, TicketWithSixThousandCharacterTokensThroughWebView2) {
  CSignInHost host;
  ASSERT_TRUE(host.Loaded());
  const std::wstring name = FreshSiteName(L"bigtoken");
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(name).c_str(), TRUE, TRUE, nullptr));
  ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty(); }));
  const TicketResult& result = host.ticketSink.tickets[0];
  ASSERT_EQ(result.result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_EQ(TicketElement(result.text, L"siteurl"), name);
  EXPECT_EQ(TicketElement(result.text, L"dns"), m_authority);
  EXPECT_EQ(TicketElement(result.text, L"ticket").size(), 6000u);
  EXPECT_EQ(TicketElement(result.text, L"accesstoken").size(), 6000u);
  EXPECT_TRUE(m_trace.Contains(kWebView2Chosen));
  EXPECT_TRUE(m_trace.Contains(kWebView2Dialog));
  EXPECT_FALSE(m_trace.Contains(kBrowserControlDialog));
}

TEST_F(SignInWebView2, IdentityServiceLoginThroughWebView2AndItsClosing) {
  CSignInHost host;
  ASSERT_TRUE(host.Loaded());
  // (The provider's road would end on localhost, a host other than the login's: "direct" stays.)
  host.CheckZJTicket(&host.checkSink, nullptr, SiteUrl(FreshSiteName(L"direct")).c_str(), nullptr, TRUE);
  ASSERT_TRUE(host.PumpUntil([&] { return !host.checkSink.logins.empty(); }));
  ASSERT_EQ(host.checkSink.logins[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_FALSE(host.checkSink.logins[0].ticket.empty());
  EXPECT_FALSE(host.checkSink.logins[0].accessToken.empty());
  EXPECT_TRUE(m_trace.Contains(kWebView2Chosen));

  // The site's own form waits for the user; the user closes the dialog instead.
  host.CheckZJTicket(&host.checkSink, nullptr, SiteUrl(FreshSiteName(L"form")).c_str(), nullptr, FALSE);
  HWND dialog = nullptr;
  ASSERT_TRUE(host.PumpUntil([&] { return (dialog = host.VisibleDialog()) != nullptr; }));
  ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(host.PumpUntil([&] { return host.checkSink.logins.size() > 1; }));
  EXPECT_EQ(host.checkSink.logins[1].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
}

// WebView2 reports no failed navigation: the dialog shows the browser's page (the 401 page, the
// error page) to the user, and closing it answers the request.
TEST_F(SignInWebView2, FailedPagesAreShownToTheUserAndClosingThemCancels) {
  // Nothing listens on port 1 of the loopback address.
  const std::wstring closed = L"127.0.0.1:1";
  ASSERT_TRUE(m_config.SetWebView2(closed, true));
  CSignInHost host;
  ASSERT_TRUE(host.Loaded());
  const std::pair<const char*, std::wstring> cases[] = {
      {"HTTP 401", SiteUrl(FreshSiteName(L"unauthorized"))},
      {"unreachable", L"https://" + closed + L"/" + FreshSiteName(L"direct")},
  };
  for (const auto& [what, url] : cases) {
    SCOPED_TRACE(what);
    const size_t before = host.ticketSink.tickets.size();
    ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, url.c_str(), TRUE, FALSE, nullptr));
    HWND dialog = nullptr;
    ASSERT_TRUE(host.PumpUntil([&] { return (dialog = host.VisibleDialog()) != nullptr; }));
    EXPECT_EQ(host.ticketSink.tickets.size(), before) << "no result while the page is shown";
    ::PostMessageW(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(host.PumpUntil([&] { return host.ticketSink.tickets.size() > before; }));
    EXPECT_EQ(host.ticketSink.tickets.back().result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
    EXPECT_FALSE(host.ticketSink.tickets.back().hasText);
  }
  // The next request signs in.
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(FreshSiteName(L"direct")).c_str(), TRUE,
                                FALSE, nullptr));
  ASSERT_TRUE(host.PumpUntil([&] { return host.ticketSink.tickets.size() == 3; }));
  EXPECT_EQ(host.ticketSink.tickets.back().result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_TRUE(m_trace.Contains(kWebView2Dialog));
  EXPECT_FALSE(m_trace.Contains(kBrowserControlDialog));
}

TEST_F(SignInWebView2, CancelEndsTheLoginAndClosesItsWindow) {
  CSignInHost host;
  ASSERT_TRUE(host.Loaded());
  // The site's own form waits for the user.
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(FreshSiteName(L"form")).c_str(), TRUE,
                                FALSE, nullptr));
  ASSERT_TRUE(host.PumpUntil([&] { return host.VisibleDialog() != nullptr; }));
  ASSERT_TRUE(host.ticketSink.tickets.empty());
  EXPECT_TRUE(host.Cancel(&host.ticketSink, KXSSO_REQUEST_TICKET));
  ASSERT_EQ(host.ticketSink.tickets.size(), 1u) << "the callback comes before KXSSOCancel returns";
  EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
  EXPECT_TRUE(host.PumpUntil([&] { return host.VisibleDialog() == nullptr; }, 5000));
  EXPECT_TRUE(m_trace.Contains(kWebView2Dialog));
}

// A loader beside the module that reports no installed runtime, for the lifetime of the object.
class CMissingRuntime {
 public:
  CMissingRuntime() { ::SetEnvironmentVariableW(L"KX_FAKE_WEBVIEW2", L"no-runtime"); }
  ~CMissingRuntime() { ::SetEnvironmentVariableW(L"KX_FAKE_WEBVIEW2", nullptr); }
  CMissingRuntime(const CMissingRuntime&) = delete;
  CMissingRuntime& operator=(const CMissingRuntime&) = delete;
  static PackageContents Package() {
    PackageContents contents;
    contents.webView2Loader = BuildDir() + L"tests\\webview2_loader\\WebView2Loader.dll";
    return contents;
  }
};

TEST_F(SignInWebView2, WithoutAWebView2RuntimeTheBrowserControlSignsIn) {
  CMissingRuntime missing;
  CSignInHost host(CMissingRuntime::Package());
  ASSERT_TRUE(host.Loaded());
  const std::wstring name = FreshSiteName(L"direct");
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(name).c_str(), TRUE, FALSE, nullptr));
  ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty(); }));
  ASSERT_EQ(host.ticketSink.tickets.size(), 1u);
  EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_EQ(TicketElement(host.ticketSink.tickets[0].text, L"siteurl"), name);
  EXPECT_TRUE(m_trace.Contains(kWebView2Failed));
  EXPECT_TRUE(m_trace.Contains(kBrowserControlDialog)) << "the request went on in the browser control";
}

}  // namespace
}  // namespace kx::test
