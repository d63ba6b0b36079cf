// The built module without its resource module beside it: no login dialog can be made, in either
// browser kind, so every request that starts a login is answered with 101 and none waits for ever.
#include <gtest/gtest.h>

#include <cstdio>

#include "e2e/feature_config_writer.h"
#include "e2e/signin_host.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

// Nothing listens there: should a login start after all, it fails instead of reaching a site.
constexpr wchar_t kAuthority[] = L"127.0.0.1:1";

struct NoResourcesCase {
  const char* name;
  bool webView2;  // the site's toggle chooses the WebView2 dialog, which then falls back
};

class SignInWithoutResources : public ::testing::TestWithParam<NoResourcesCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_config.SetWebView2(kAuthority, GetParam().webView2));
    ASSERT_TRUE(host.Loaded());
  }
  void TearDown() override {
    if (!HasFailure()) return;
    for (const std::string& record : m_trace.Records()) std::printf("trace: %s\n", record.c_str());
  }
  static std::wstring SiteUrl(const wchar_t* profile) {
    return std::wstring(L"https://") + kAuthority + L"/" + FreshSiteName(profile);
  }

  CFeatureConfigWriter m_config;
  CTraceFile m_trace;  // before the host, so that the module traces into it
  CSignInHost host{{TraceLibrary::kFull, false}};
};

TEST_P(SignInWithoutResources, EveryLoginIsAnsweredWith101) {
  // Two queued ticket requests, the second behind the first: both are answered.
  CTicketSink second(host.event);
  int firstData = 0;
  int secondData = 0;
  ASSERT_TRUE(
      host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(L"direct").c_str(), TRUE, FALSE, &firstData));
  ASSERT_TRUE(host.GetSSOTicket(&second, nullptr, SiteUrl(L"direct").c_str(), FALSE, TRUE, &secondData));
  ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty() && !second.tickets.empty(); }));
  for (const auto& [tickets, data] :
       {std::pair{&host.ticketSink.tickets, &firstData}, std::pair{&second.tickets, &secondData}}) {
    ASSERT_EQ(tickets->size(), 1u);
    EXPECT_EQ((*tickets)[0].result, static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));
    EXPECT_FALSE((*tickets)[0].hasText);
    EXPECT_EQ((*tickets)[0].data, data);
  }

  // The two direct logins.
  host.CheckZJTicket(&host.checkSink, nullptr, SiteUrl(L"direct").c_str(), L"ann@acme.example", FALSE);
  host.GetThirdPartyOAuthToken(&host.thirdPartySink, nullptr, 0, SiteUrl(L"direct").c_str());
  ASSERT_TRUE(
      host.PumpUntil([&] { return !host.checkSink.logins.empty() && !host.thirdPartySink.results.empty(); }));
  ASSERT_EQ(host.checkSink.logins.size(), 1u);
  EXPECT_EQ(host.checkSink.logins[0].result, static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));
  ASSERT_EQ(host.thirdPartySink.results.size(), 1u);
  EXPECT_EQ(host.thirdPartySink.results[0].result, static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));

  EXPECT_TRUE(m_trace.Contains("CSSOBrowserDlg::CreateDlg: no resource module"))
      << "the browser control was tried";
  EXPECT_EQ(m_trace.Contains("CWebViewLoginDlg::CreateDlg"), GetParam().webView2);
  EXPECT_EQ(host.VisibleDialog(), nullptr);
  EXPECT_FALSE(host.Cancel(&host.ticketSink, KXSSO_REQUEST_TICKET)) << "nothing is left queued";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SignInWithoutResources,
                         ::testing::Values(NoResourcesCase{"BrowserControl", false},
                                           NoResourcesCase{"WebView2FallingBack", true}),
                         [](const ::testing::TestParamInfo<NoResourcesCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kx::test
