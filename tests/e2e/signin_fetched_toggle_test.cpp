// A toggle that one process fetches from the site decides the login dialog of another: the suite's
// feature-configuration file is what they share. The fetching process is the cache tests' second
// process, which links the module's site code; this process only loads the built module.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/feature_config_writer.h"
#include "e2e/signin_host.h"
#include "e2e/site_control.h"
#include "siteapi_cache/child/cache_child.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

constexpr char kWebView2Chosen[] =
    "CSSOLoginWrapper::CheckBrowserType, EnableWebView2 toggle,,currentToggle=TRUE";
constexpr char kWebView2Declined[] =
    "CSSOLoginWrapper::CheckBrowserType, EnableWebView2 toggle,,currentToggle=FALSE";
constexpr char kWebView2Dialog[] = "CWebViewLoginDlg::CreateDlg";
constexpr char kBrowserControlDialog[] = "CSSOBrowserDlg::CreateDlg";

// Signs in to a site of its own on the host through a freshly loaded module; what it traced.
std::string SignInTrace(const std::wstring& authority) {
  const CTraceFile trace;
  CSignInHost host;
  EXPECT_TRUE(host.Loaded());
  if (!host.Loaded()) return {};
  const std::wstring url = L"https://" + authority + L"/" + FreshSiteName(L"direct");
  EXPECT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, url.c_str(), TRUE, FALSE, nullptr));
  EXPECT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty(); }));
  if (!host.ticketSink.tickets.empty()) {
    EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  }
  return trace.Text();
}

TEST(SignInFetchedToggle, AToggleFetchedByAnotherProcessSwitchesTheLoginToWebView2) {
  const std::wstring origin = TestSiteOrigin();
  ASSERT_FALSE(origin.empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
  const std::wstring authority = L"127.0.0.1" + origin.substr(origin.rfind(L':'));
  CFeatureConfigWriter config;  // puts the file back as it was at the end
  ASSERT_TRUE(config.SetWebView2(authority, false));

  const std::string before = SignInTrace(authority);
  EXPECT_NE(before.find(kWebView2Declined), std::string::npos);
  EXPECT_NE(before.find(kBrowserControlDialog), std::string::npos);
  EXPECT_EQ(before.find(kWebView2Dialog), std::string::npos);

  const std::wstring site = FreshSiteName(L"direct");
  ASSERT_EQ(SiteControl(L"PUT", L"/_kx/sites/" + site, R"({"enableWebView2": true})"), 200u);
  CCacheChild fetcher(L"fetch https://" + authority + L"/" + site);
  ASSERT_TRUE(fetcher.Started());
  ASSERT_EQ(fetcher.Wait(), 0u) << "the other process stored the site's configuration";

  const std::string after = SignInTrace(authority);
  EXPECT_NE(after.find(kWebView2Chosen), std::string::npos);
  EXPECT_NE(after.find(kWebView2Dialog), std::string::npos);
  EXPECT_EQ(after.find(kBrowserControlDialog), std::string::npos);
  if (HasFailure()) std::printf("before:\n%s\nafter:\n%s\n", before.c_str(), after.c_str());
}

}  // namespace
}  // namespace kx::test
