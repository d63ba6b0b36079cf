// A host that frees the module while a token refresh of one of its queries is on its way to the
// site: no late callback, no crash, and the module of the next host works.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "e2e/signin_host.h"
#include "e2e/site_control.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

bool SiteReceived(const std::wstring& path, const std::wstring& siteName) {
  std::string log;
  SiteControl(L"GET", L"/_kx/requests?path=" + path + L"&site=" + siteName, "", &log);
  return log.find(std::string(path.begin(), path.end())) != std::string::npos;
}

TEST(SignInRefreshUnload, FreeingTheModuleWhileARefreshRunsMakesNoLateCallback) {
  ASSERT_FALSE(TestSiteOrigin().empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
  const CSignedInSiteReset reset;
  const std::wstring site = FreshSiteName(L"acme");
  const std::wstring url = TestSiteOrigin() + L"/" + site;
  ASSERT_EQ(RunSeedTool(L"sign-in " + url + L" alice"), 0);
  ASSERT_EQ(RunSeedTool(L"expire " + url), 0);
  // The refresh grant is held at the site for a while, so that the module goes while it waits.
  ASSERT_EQ(SiteControl(L"PUT", L"/_kx/sites/" + site, "{\"grantDelayMs\": 1500}"), 200u);

  CCallbackEvent event;
  CTicketSink firstSink(event);
  {
    CSignInHost first;
    ASSERT_TRUE(first.Loaded());
    ASSERT_TRUE(first.IsSupportSSO(&firstSink, nullptr, url.c_str(), nullptr));
    ASSERT_TRUE(first.PumpUntil([&] { return SiteReceived(L"/authorization/oauth/token", site); }))
        << "the expired token was not being refreshed";
  }  // KXSSOUnit and FreeLibrary while the grant waits at the site

  // A later query whose reply comes after the held grant has ended shows that the freed module's
  // refresh finished without a call to its host.
  const std::wstring slower = FreshSiteName(L"acme");
  const std::string script =
      "{\"match\":{\"path\":\"/dispatcher/FederatedSSO.do\",\"query\":{\"siteurl\":\"" +
      std::string(slower.begin(), slower.end()) + "\"}},\"delayMs\":3000,\"times\":1}";
  ASSERT_EQ(SiteControl(L"POST", L"/_kx/scripts", script), 201u);
  CSignInHost second;
  ASSERT_TRUE(second.Loaded());
  ASSERT_TRUE(
      second.IsSupportSSO(&second.ticketSink, nullptr, (TestSiteOrigin() + L"/" + slower).c_str(), nullptr));
  ASSERT_TRUE(second.PumpUntil([&] { return !second.ticketSink.supports.empty(); }));
  EXPECT_EQ(second.ticketSink.supports[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_TRUE(firstSink.supports.empty()) << "an answer reached the host that had freed the module";
  EXPECT_TRUE(firstSink.tickets.empty());
}

}  // namespace
}  // namespace kx::test
