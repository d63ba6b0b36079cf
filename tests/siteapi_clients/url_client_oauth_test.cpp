// The URL-interface client's support query with OAuth in use, against the test site and its
// token endpoint, with the signed-in site's token in the registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "site_client_support.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/url/rv_url_ctrl.h"

namespace kx::test {
namespace {

constexpr wchar_t kSupportPath[] = L"/dispatcher/FederatedSSO.do";

class UrlClientOAuthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSite();
    m_strToken = SignInWithOAuth(L"acme", "alice");
    ASSERT_FALSE(m_strToken.empty());
    m_client.m_hParent = m_window.Get();
    m_client.m_strSiteName = L"acme";
  }
  void TearDown() override {
    SignOutOfOAuth();
    for (const CResultWindow::Message& m : m_window.Messages()) {
      if (m.message == WM_URLRESPONSE && m.lParam) reinterpret_cast<CURLParam*>(m.lParam)->Release();
    }
  }

  std::string m_strToken;
  CResultWindow m_window;
  CRvURLCtrl m_client;
};

TEST_F(UrlClientOAuthTest, BearerTokenGoesOnlyToTheSignedInSite) {
  struct Case {
    const char* name;
    std::wstring server;
    bool bBearer;
  };
  const std::wstring port = SiteServer().substr(SiteServer().find(L':'));
  const Case cases[] = {
      {"signed-in site", SiteServer(), true},
      {"signed-in site, other letter case", L"LOCALHOST" + port, true},
      {"another host", L"127.0.0.1" + port, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SiteControl(L"DELETE", L"/_kx/requests", {});
    const size_t before = m_window.Count(WM_URLRESPONSE);
    m_client.m_strServer = c.server;
    ASSERT_TRUE(m_client.GetSSOFlag());
    ASSERT_TRUE(m_window.WaitFor(WM_URLRESPONSE, before + 1));
    EXPECT_EQ(m_window.Messages().back().wParam, 0x000D0001u);
    const Json::Value requests = SiteRequests(kSupportPath);
    ASSERT_EQ(requests.size(), 1u);
    const Json::Value& headers = requests[0]["headers"];
    EXPECT_EQ(headers.isMember("authorization"), c.bBearer);
    if (c.bBearer) EXPECT_EQ(headers["authorization"].asString(), "Bearer " + m_strToken);
  }
}

TEST_F(UrlClientOAuthTest, ExpiredTokenIsRefreshedAndTheQuerySentOnce) {
  ASSERT_EQ(SiteControl(L"POST", L"/_kx/sites/acme/expire-tokens", "{}"), 200u);
  m_client.m_strServer = SiteServer();
  ASSERT_TRUE(m_client.GetSSOFlag());
  ASSERT_TRUE(m_window.WaitFor(WM_URLRESPONSE));
  EXPECT_EQ(m_window.Messages().back().wParam, 0x000D0001u);
  auto* pRecord = reinterpret_cast<CURLParam*>(m_window.Messages().back().lParam);
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(pRecord->m_nRetry, 1u);
  EXPECT_NE(pRecord->m_strResponse.find(L"<ssoconfig>"), std::wstring::npos);

  const Json::Value requests = SiteRequests(kSupportPath);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0]["headers"]["authorization"].asString(),
            requests[1]["headers"]["authorization"].asString());
  EXPECT_EQ(GrantedCount(L"acme"), 1);
  EXPECT_EQ(m_window.Count(WM_OAUTHFAILED), 0u);
}

TEST_F(UrlClientOAuthTest, TokenThatStaysExpiredIsDeliveredAfterOneResend) {
  ASSERT_EQ(SiteControl(L"PUT", L"/_kx/sites/acme", R"({"tokensExpired": true})"), 200u);
  m_client.m_strServer = SiteServer();
  ASSERT_TRUE(m_client.GetSSOFlag());
  ASSERT_TRUE(m_window.WaitFor(WM_URLRESPONSE));
  auto* pRecord = reinterpret_cast<CURLParam*>(m_window.Messages().back().lParam);
  ASSERT_NE(pRecord, nullptr);
  EXPECT_NE(pRecord->m_strResponse.find(L"AccessTokenExpired"), std::wstring::npos);
  EXPECT_EQ(SiteRequests(kSupportPath).size(), 2u);
}

}  // namespace
}  // namespace kx::test
