// Identity-service logins (KXCheckZJTicket) through the built module and the browser control.
#include <gtest/gtest.h>

#include "e2e/secret_scan.h"
#include "e2e/signin_host.h"

namespace kx::test {
namespace {

class SignInIdentityService : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(TestSiteOrigin().empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    ASSERT_TRUE(host.Loaded());
  }
  std::wstring SiteUrl(const std::wstring& name) const { return TestSiteOrigin() + L"/" + name; }

  CheckResult Login(const std::wstring& url, BOOL bUseOAuth) {
    const size_t before = host.checkSink.logins.size();
    host.CheckZJTicket(&host.checkSink, nullptr, url.c_str(), L"alice@example.test", bUseOAuth);
    EXPECT_TRUE(host.PumpUntil([&] { return host.checkSink.logins.size() > before; }));
    return host.checkSink.logins.size() > before ? host.checkSink.logins.back() : CheckResult{};
  }

  CSignInHost host;
};

TEST_F(SignInIdentityService, SignedInSiteGivesTicketUserAndTokens) {
  const CheckResult result = Login(SiteUrl(FreshSiteName(L"direct")), TRUE);
  ASSERT_EQ(result.result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_FALSE(result.ticket.empty());
  EXPECT_EQ(result.userName, L"alice");
  EXPECT_FALSE(result.accessToken.empty());
  EXPECT_NE(DecodeBase64(result.oauthData).find("\"refresh"), std::string::npos);
  EXPECT_EQ(host.VisibleDialog(), nullptr);
}

TEST_F(SignInIdentityService, IdentityProviderRoadSignsIn) {
  const CheckResult result = Login(SiteUrl(FreshSiteName(L"scripted")), FALSE);
  ASSERT_EQ(result.result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_FALSE(result.ticket.empty());
  EXPECT_TRUE(result.accessToken.empty()) << "no OAuth asked for";
}

TEST_F(SignInIdentityService, UnauthorizedSiteGives401ResultWithEmptyTexts) {
  const CheckResult result = Login(SiteUrl(FreshSiteName(L"unauthorized")), FALSE);
  EXPECT_EQ(result.result, static_cast<DWORD>(KXSSO_RESULT_UNAUTHORIZED));
  EXPECT_TRUE(result.ticket.empty());
  EXPECT_TRUE(result.userName.empty());
}

TEST_F(SignInIdentityService, ClosingTheDialogReportsCancelled) {
  host.CheckZJTicket(&host.checkSink, nullptr, SiteUrl(FreshSiteName(L"form")).c_str(), nullptr, FALSE);
  HWND dialog = nullptr;
  ASSERT_TRUE(host.PumpUntil([&] { return (dialog = host.VisibleDialog()) != nullptr; }));
  ASSERT_TRUE(host.checkSink.logins.empty());
  ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(host.PumpUntil([&] { return !host.checkSink.logins.empty(); }));
  EXPECT_EQ(host.checkSink.logins[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
  EXPECT_TRUE(host.checkSink.logins[0].ticket.empty());
}

}  // namespace
}  // namespace kx::test
