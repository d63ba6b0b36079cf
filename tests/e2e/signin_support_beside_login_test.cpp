// A support query beside a running login: each answers its own caller, the login's ticket stays
// its own site's, and closing the login's dialog does not strand the query.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/signin_host.h"
#include "e2e/site_control.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

bool Delay(const std::string& path, const std::wstring& siteName, int delayMs) {
  std::string match = "{\"path\":\"" + path + "\"";
  if (!siteName.empty())
    match += ",\"query\":{\"siteurl\":\"" + std::string(siteName.begin(), siteName.end()) + "\"}";
  return SiteControl(L"POST", L"/_kx/scripts",
                     "{\"match\":" + match + "},\"delayMs\":" + std::to_string(delayMs) + ",\"times\":1}") ==
         201;
}

class SupportBesideLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(TestSiteOrigin().empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    ASSERT_TRUE(host.Loaded());
  }
  void TearDown() override { SiteControl(L"DELETE", L"/_kx/scripts", ""); }
  static std::wstring SiteUrl(const std::wstring& name) { return TestSiteOrigin() + L"/" + name; }

  CTraceFile trace;  // before the host, so that the module traces into it
  CSignInHost host;
};

TEST_F(SupportBesideLogin, ALoginAndASupportQueryForAnotherSiteEachGetTheirOwnAnswer) {
  const std::wstring loginSite = FreshSiteName(L"scripted");
  const std::wstring querySite = FreshSiteName(L"acme");
  // The login's last step waits at the site, so that the support query for the other site starts
  // while the login runs.
  ASSERT_TRUE(Delay("/dispatcher/SAML2.do", L"", 2500));
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(loginSite).c_str(), TRUE, FALSE, nullptr));
  ASSERT_TRUE(host.IsSupportSSO(&host.ticketSink, nullptr, SiteUrl(querySite).c_str(), nullptr));
  ASSERT_TRUE(
      host.PumpUntil([&] { return !host.ticketSink.supports.empty() && !host.ticketSink.tickets.empty(); }));
  const std::vector<std::string> records = trace.Records();
  const auto first = [&](const char* text) {
    return std::find_if(records.begin(), records.end(),
                        [&](const std::string& r) { return r.find(text) != std::string::npos; });
  };
  ASSERT_LT(first("--> CSSOLoginCommon::GetSSOFlag"), first("--> CSSOLoginCommon::OnTavroReturn"))
      << "the support query did not start while the login ran: this test would show nothing";
  EXPECT_EQ(host.ticketSink.supports[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  ASSERT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_EQ(TicketElement(host.ticketSink.tickets[0].text, L"siteurl"), loginSite);

  // The ticket was kept as the login's site's: asked again, it comes from the cache.
  ASSERT_TRUE(
      host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(loginSite).c_str(), FALSE, FALSE, nullptr));
  ASSERT_TRUE(host.PumpUntil([&] { return host.ticketSink.tickets.size() == 2; }));
  EXPECT_EQ(host.ticketSink.tickets[1].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_EQ(TicketElement(host.ticketSink.tickets[1].text, L"siteurl"), loginSite);
}

TEST_F(SupportBesideLogin, ClosingTheLoginDialogDoesNotStrandTheSupportQuery) {
  const std::wstring querySite = FreshSiteName(L"acme");
  ASSERT_TRUE(Delay("/dispatcher/FederatedSSO.do", querySite, 1500));
  // The site's own form waits for the user.
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(FreshSiteName(L"form")).c_str(), TRUE,
                                FALSE, nullptr));
  HWND dialog = nullptr;
  ASSERT_TRUE(host.PumpUntil([&] { return (dialog = host.VisibleDialog()) != nullptr; }));
  ASSERT_TRUE(host.IsSupportSSO(&host.ticketSink, nullptr, SiteUrl(querySite).c_str(), nullptr));
  // Closed while the query's reply is held at the site.
  ASSERT_TRUE(host.PumpUntil([&] {
    std::string log;
    SiteControl(L"GET", L"/_kx/requests?path=/dispatcher/FederatedSSO.do&site=" + querySite, "", &log);
    return log.find("FederatedSSO.do") != std::string::npos;
  }));
  ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty(); }));
  EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
  ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.supports.empty(); }));
  EXPECT_EQ(host.ticketSink.supports[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_EQ(host.ticketSink.supports.size(), 1u);
}

}  // namespace
}  // namespace kx::test
