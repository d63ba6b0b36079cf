// Identity-provider logins (KXGetThirdPartyOAuthToken) through the built module: the login page on
// the module's identity-provider login host, which the testbed's browser reaches at the test site,
// the provider's form, and the final page with the user's tokens and home site.
#include <gtest/gtest.h>

#include "e2e/feature_config_writer.h"
#include "e2e/secret_scan.h"  // DecodeBase64
#include "e2e/signin_host.h"
#include "e2e/site_control.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

enum EClientType { kGoogle = 0, kOffice365 = 1, kFacebook = 2 };

class SignInThirdParty : public ::testing::Test {
 protected:
  void SetUp() override {
    m_origin = TestSiteOrigin();
    ASSERT_FALSE(m_origin.empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    ASSERT_TRUE(host.Loaded());
  }

  // The site URL only chooses the browser kind; the login goes to the identity-provider host.
  ThirdPartyResult Login(int clientType, const std::wstring& siteUrl) {
    const size_t before = host.thirdPartySink.results.size();
    host.GetThirdPartyOAuthToken(&host.thirdPartySink, nullptr, clientType, siteUrl.c_str());
    EXPECT_TRUE(host.PumpUntil([&] { return host.thirdPartySink.results.size() > before; }));
    if (host.thirdPartySink.results.size() <= before) return {};
    EXPECT_EQ(host.thirdPartySink.results.size(), before + 1);
    return host.thirdPartySink.results.back();
  }

  void ExpectAlicesTokens(const ThirdPartyResult& result) const {
    ASSERT_EQ(result.result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
    EXPECT_EQ(result.userName, L"alice");
    EXPECT_EQ(result.siteFullUrl, m_origin + L"/acme") << "the user's home site";
    EXPECT_FALSE(result.accessToken.empty());
    EXPECT_NE(DecodeBase64(result.oauthData).find("\"refresh"), std::string::npos);
  }

  CTraceFile trace;
  CSignInHost host;
  std::wstring m_origin;
};

TEST_F(SignInThirdParty, ProviderSignsInAndTheTokensOfTheUsersSiteArrive) {
  CProviderSignIn provider(L"Google", "alice");
  ASSERT_TRUE(provider.Set());
  const ThirdPartyResult result = Login(kGoogle, m_origin + L"/acme");
  ExpectAlicesTokens(result);
  // The handled login closes its dialog on its next tick, after the result went out.
  EXPECT_TRUE(host.PumpUntil([&] { return host.VisibleDialog() == nullptr; }, 5000))
      << "the dialog goes with the final page";
}

TEST_F(SignInThirdParty, ClosingTheProvidersFormReportsTheClosedLogin) {
  CProviderSignIn provider(L"Facebook", "");  // the form waits for the user
  ASSERT_TRUE(provider.Set());
  host.GetThirdPartyOAuthToken(&host.thirdPartySink, nullptr, kFacebook, (m_origin + L"/acme").c_str());
  HWND dialog = nullptr;
  ASSERT_TRUE(host.PumpUntil([&] { return (dialog = host.VisibleDialog()) != nullptr; }));
  ASSERT_TRUE(host.thirdPartySink.results.empty());
  ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(host.PumpUntil([&] { return !host.thirdPartySink.results.empty(); }));
  const ThirdPartyResult& result = host.thirdPartySink.results[0];
  EXPECT_EQ(result.result, static_cast<DWORD>(KXSSO_RESULT_THIRD_PARTY_CLOSED));
  EXPECT_TRUE(result.accessToken.empty());
  EXPECT_TRUE(result.userName.empty());
}

TEST_F(SignInThirdParty, ProviderLoginThroughWebView2) {
  const std::wstring authority = L"127.0.0.1" + m_origin.substr(m_origin.rfind(L':'));
  CFeatureConfigWriter config;
  ASSERT_TRUE(config.SetWebView2(authority, true));
  CProviderSignIn provider(L"Office365", "alice");
  ASSERT_TRUE(provider.Set());
  ExpectAlicesTokens(Login(kOffice365, L"https://" + authority + L"/acme"));
  EXPECT_TRUE(trace.Contains("CWebViewLoginDlg::CreateDlg"));
  EXPECT_FALSE(trace.Contains("CSSOBrowserDlg::CreateDlg"));
}

}  // namespace
}  // namespace kx::test
