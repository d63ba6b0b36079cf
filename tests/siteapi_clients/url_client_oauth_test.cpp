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

// Sends the support query for a signed-in user and checks both ends: the test site's request log
// and grant count show what was sent, and the recording window shows what the client reported.
// GetSSOFlag starts the query, and its answer arrives as WM_URLRESPONSE with the record in lParam.
// A refresh that fails adds WM_OAUTHFAILED after that answer. The window keeps its messages for
// the whole test, so tests with several cases note the count before a query and wait for one more.
constexpr wchar_t kSupportPath[] = L"/dispatcher/FederatedSSO.do";
// The low word tells the outcome: 0 here, and 1 in the 0x000D0001 of an answered query.
constexpr WPARAM kSupportFailed = 0x000D0000;

// The support query's script of the site, newest first: `what` holds the script's reply, delay or
// cut as JSON members.
bool SupportScript(const std::string& what, int times = 1) {
  // The comma after the match is supplied here, so `what` is a bare member: "cut": true with times
  // 10 becomes {"match": {...}, "cut": true, "times": 10}.
  return AddSiteScript(R"({"match": {"path": "/dispatcher/FederatedSSO.do"}, )" + what + R"(, "times": )" +
                       std::to_string(times) + "}");
}

// What the site's URL interface answers a token that it does not take.
constexpr char kRejectedTokenReply[] =
    R"("reply": {"status": 200, "body": "<ssoconfig><status>FAILURE</status><Reason>AccessTokenExpired</Reason></ssoconfig>"})";

class UrlClientOAuthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSite();
    m_strToken = SignInWithOAuth(L"acme", "alice");
    // A fatal failure in SetUp skips the test body, so the tests can rely on a stored token.
    ASSERT_FALSE(m_strToken.empty());
    m_client.m_hParent = m_window.Get();
    m_client.m_strSiteName = L"acme";
  }
  void TearDown() override {
    SignOutOfOAuth();
    for (const CResultWindow::Message& m : m_window.Messages()) {
      // The window's receiver owns a reference to the record in each answer. It is dropped here
      // and not earlier, so that a test can read its records until it ends.
      if (m.message == WM_URLRESPONSE && m.lParam) reinterpret_cast<CURLParam*>(m.lParam)->Release();
    }
  }

  // The record of the last result message; null when it carried none.
  CURLParam* LastRecord() const { return reinterpret_cast<CURLParam*>(m_window.Messages().back().lParam); }

  std::string m_strToken;
  CResultWindow m_window;
  // Declared after the window, so it is destroyed first and its requests never outlive the window
  // they report to.
  CRvURLCtrl m_client;
};

TEST_F(UrlClientOAuthTest, BearerTokenGoesOnlyToTheSignedInSite) {
  struct Case {
    const char* name;
    std::wstring server;
    bool bBearer;
  };
  // Keeps the colon, so that a different host name can be put in front and still reach the same
  // test site.
  const std::wstring port = SiteServer().substr(SiteServer().find(L':'));
  const Case cases[] = {
      {"signed-in site", SiteServer(), true},
      {"signed-in site, other letter case", L"LOCALHOST" + port, true},
      {"another host", L"127.0.0.1" + port, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the request log, so that the one request expected below is this case's own.
    SiteControl(L"DELETE", L"/_kx/requests", {});
    const size_t before = m_window.Count(WM_URLRESPONSE);
    m_client.m_strServer = c.server;
    ASSERT_TRUE(m_client.GetSSOFlag());
    ASSERT_TRUE(m_window.WaitFor(WM_URLRESPONSE, before + 1));
    // The query is answered in all three cases: for another host the token is left out, but the
    // query is still sent.
    EXPECT_EQ(m_window.Messages().back().wParam, 0x000D0001u);
    const Json::Value requests = SiteRequests(kSupportPath);
    ASSERT_EQ(requests.size(), 1u);
    const Json::Value& headers = requests[0]["headers"];
    EXPECT_EQ(headers.isMember("authorization"), c.bBearer);
    if (c.bBearer) EXPECT_EQ(headers["authorization"].asString(), "Bearer " + m_strToken);
  }
}

TEST_F(UrlClientOAuthTest, ExpiredTokenIsRefreshedAndTheQuerySentOnce) {
  // Expires the token at the site while the client still has it stored, so the client learns of it
  // only from the rejection.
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
  // The rejected query and its resend, which must carry the newly granted token.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0]["headers"]["authorization"].asString(),
            requests[1]["headers"]["authorization"].asString());
  EXPECT_EQ(GrantedCount(L"acme"), 1);
  EXPECT_EQ(m_window.Count(WM_OAUTHFAILED), 0u);
}

TEST_F(UrlClientOAuthTest, TokenThatStaysExpiredIsDeliveredAfterOneResend) {
  // Unlike expire-tokens, this also covers the token that the refresh brings, so the resend is
  // rejected too.
  ASSERT_EQ(SiteControl(L"PUT", L"/_kx/sites/acme", R"({"tokensExpired": true})"), 200u);
  m_client.m_strServer = SiteServer();
  ASSERT_TRUE(m_client.GetSSOFlag());
  ASSERT_TRUE(m_window.WaitFor(WM_URLRESPONSE));
  auto* pRecord = reinterpret_cast<CURLParam*>(m_window.Messages().back().lParam);
  ASSERT_NE(pRecord, nullptr);
  // The second rejection is handed over as the reply text instead of starting another refresh,
  // which would never end here.
  EXPECT_NE(pRecord->m_strResponse.find(L"AccessTokenExpired"), std::wstring::npos);
  EXPECT_EQ(SiteRequests(kSupportPath).size(), 2u);
}

TEST_F(UrlClientOAuthTest, FailedRefreshAnswersTheQueryWithoutAReplyThenReportsTheFailure) {
  struct Case {
    const char* name;
    bool bNoAccessToken;  // the query waits for a token before it is sent
    size_t sent;          // support queries that reached the site
  };
  const Case cases[] = {
      {"query waiting for a token", true, 0},
      {"token that the site rejected", false, 1},
  };
  m_client.m_strServer = SiteServer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSite();
    // The site issues a token in both cases, so the result is not empty even when only the refresh
    // token gets stored.
    ASSERT_FALSE(SignInWithOAuth(L"acme", "alice", c.bNoAccessToken).empty());
    ASSERT_EQ(SiteControl(L"POST", L"/_kx/sites/acme/expire-tokens", "{}"), 200u);
    ASSERT_EQ(SiteControl(L"PUT", L"/_kx/sites/acme", R"({"refreshError": "invalid_grant"})"), 200u);
    // Counts messages of all kinds, because the position matters: the answer must be at `before`
    // and the failure notice right after it. With two messages a case, the second case starts at 2
    // and reads entries 2 and 3.
    const size_t before = m_window.Messages().size();
    ASSERT_TRUE(m_client.GetSSOFlag());
    ASSERT_TRUE(m_window.WaitFor(WM_OAUTHFAILED, m_window.Count(WM_OAUTHFAILED) + 1));
    ASSERT_EQ(m_window.Messages().size(), before + 2);
    // Refers into the window's vector, which may move when a message is added, so no messages may
    // be pumped while it is in use.
    const CResultWindow::Message& answer = m_window.Messages()[before];
    EXPECT_EQ(answer.message, static_cast<UINT>(WM_URLRESPONSE));
    EXPECT_EQ(answer.wParam, kSupportFailed);
    const auto* pRecord = reinterpret_cast<const CURLParam*>(answer.lParam);
    ASSERT_NE(pRecord, nullptr);
    // Nothing of the rejection is left in the record: the receiver reads no reply and no status.
    EXPECT_EQ(pRecord->GetResultCode(), 0u);
    EXPECT_EQ(pRecord->GetStatus(), 0);
    EXPECT_TRUE(pRecord->m_strResponse.empty()) << Narrow(pRecord->m_strResponse);
    const CResultWindow::Message& failed = m_window.Messages()[before + 1];
    // wParam is unsigned; the error code in it shows as negative only after the cast.
    EXPECT_LT(static_cast<LONG_PTR>(failed.wParam), 0);
    EXPECT_EQ(failed.lParam, 0);
    EXPECT_EQ(SiteRequests(kSupportPath).size(), c.sent);
  }
}

TEST_F(UrlClientOAuthTest, ResendThatGetsNoReplyReportsNoReply) {
  struct Case {
    const char* name;
    std::string resend;  // the script for the query sent again after the refresh
    bool bTimeOut;       // the client's request object times out while the site waits
  };
  const Case cases[] = {
      // The connection layer tries a dropped connection again by itself.
      {"connection cut", R"("cut": true)", false},
      {"time-out", R"("delayMs": 4000)", true},
  };
  m_client.m_strServer = SiteServer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSite();
    ASSERT_FALSE(SignInWithOAuth(L"acme", "alice").empty());
    // The script added last is matched first, so the rejection goes on top. It is good for one
    // request, the first query, and the resend then meets this script. Ten uses cover the
    // connection layer's own repeats, which would otherwise get the site's normal reply.
    ASSERT_TRUE(SupportScript(c.resend, 10));
    ASSERT_TRUE(SupportScript(kRejectedTokenReply));
    const size_t before = m_window.Count(WM_URLRESPONSE);
    ASSERT_TRUE(m_client.GetSSOFlag());
    if (c.bTimeOut) {
      const auto isResend = [](const CRequestParam& record) { return record.m_nRetry == 1; };
      // The resend starts only after the rejection and the refresh have come back through the
      // message loop. Timing out before that would find no request with m_nRetry 1.
      ASSERT_TRUE(PumpUntil([&] {
        size_t resent = 0;
        // A running request can be listed without a record, hence the test of p.
        m_client.ForEachRunning([&](IHttpGet*, CRequestParam* p) { resent += p && isResend(*p) ? 1 : 0; });
        return resent == 1;
      }));
      ASSERT_EQ(TimeOutRunning(m_client, isResend), 1u);
    }
    ASSERT_TRUE(m_window.WaitFor(WM_URLRESPONSE, before + 1));
    EXPECT_EQ(m_window.Messages().back().wParam, kSupportFailed);
    const CURLParam* pRecord = LastRecord();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_nRetry, 1u);
    // The record has already held the rejection by now; result and text must be empty again, or
    // the receiver would take the old reply for the resend's.
    EXPECT_EQ(pRecord->GetResultCode(), 0u);
    EXPECT_TRUE(pRecord->m_strResponse.empty()) << Narrow(pRecord->m_strResponse);
    if (c.bTimeOut) EXPECT_EQ(pRecord->GetStatus(), 0);
    EXPECT_EQ(GrantedCount(L"acme"), 1);
    EXPECT_EQ(m_window.Count(WM_OAUTHFAILED), 0u);
  }
}

}  // namespace
}  // namespace kx::test
