// The URL-interface client's support query against the test site, with OAuth not in use.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "site_client_support.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/url/rv_url_ctrl.h"

namespace kx::test {
namespace {

// Sends the support query without OAuth and checks the URL that reaches the site, the message that
// answers it and the cases where no message may come. GetSSOFlag starts the query, and the site's
// scripts choose the reply or hold it back. The answer is posted to m_window with the record in
// lParam, and TearDown releases the records. Ask covers the usual single query; the cancel and
// destroy tests use it for a last, slower query that shows nothing else was posted before it.
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
// Both results share the high word; the low word is 1 for a query that got a usable reply and 0
// for one that did not.
constexpr WPARAM kSupportAnswered = 0x000D0001;
constexpr WPARAM kSupportFailed = 0x000D0000;

class UrlClientTest : public ::testing::Test {
 protected:
  // SupportOAuth is removed first, since a value left behind by another test could make the
  // queries carry a token.
  void SetUp() override {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SupportOAuth");
    ResetSite();
    m_client.m_strServer = SiteServer();
    m_client.m_strHost = SiteServer();
    m_client.m_hParent = m_window.Get();
  }
  void TearDown() override {
    for (const CResultWindow::Message& m : m_window.Messages()) {
      if (m.message == WM_URLRESPONSE && m.lParam) reinterpret_cast<CURLParam*>(m.lParam)->Release();
    }
  }
  // The support query for the site; the record of its one answer.
  CURLParam* Ask(const std::wstring& strSiteName) {
    m_client.m_strSiteName = strSiteName;
    // WaitFor counts from the window's creation, so with an earlier answer recorded this would
    // return at once with that one. Tests that send more answered queries use before + 1 instead.
    // Null means that the query did not start or that no answer came in time.
    if (!m_client.GetSSOFlag() || !m_window.WaitFor(WM_URLRESPONSE)) return nullptr;
    return reinterpret_cast<CURLParam*>(m_window.Messages().back().lParam);
  }

  CResultWindow m_window;
  // Destroyed before the window, as it is declared after it.
  CRvURLCtrl m_client;
};

TEST_F(UrlClientTest, SupportQueryAnswersWithTheReplyText) {
  CURLParam* pRecord = Ask(L"acme");
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(m_window.Messages().back().wParam, kSupportAnswered);
  EXPECT_EQ(pRecord->GetStatus(), 200);
  EXPECT_NE(pRecord->m_strResponse.find(L"<supportsso>1</supportsso>"), std::wstring::npos);

  const Json::Value requests = SiteRequests(L"/dispatcher/FederatedSSO.do");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["method"].asString(), "GET");
  EXPECT_EQ(requests[0]["url"].asString(), "/dispatcher/FederatedSSO.do?siteurl=acme&AT=config&TYPE=KX");
  EXPECT_FALSE(requests[0]["headers"].isMember("authorization"));
}

TEST_F(UrlClientTest, SupportQueryEscapesTheSiteName) {
  // Only the logged request matters here. Unescaped, the & would end the siteurl value after "a";
  // it becomes %26 and the space %20.
  Ask(L"a&b c");
  const Json::Value requests = SiteRequests(L"/dispatcher/FederatedSSO.do");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["url"].asString(), "/dispatcher/FederatedSSO.do?siteurl=a%26b%20c&AT=config&TYPE=KX");
}

TEST_F(UrlClientTest, SupportQueryReportsReplies) {
  struct Case {
    const char* name;
    const char* reply;  // the script's reply member
    WPARAM wParam;
    int nStatus;
    const wchar_t* response;
  };
  // An answer counts as usable with status 200 and some text, whatever the text is. The body of
  // the 404 is dropped, while its status stays in the record. An empty body fails in spite of its
  // 200.
  const Case cases[] = {
      {"not found", R"({"status": 404, "body": "gone"})", kSupportFailed, 404, L""},
      {"text, not XML, with SUCCESS", R"({"status": 200, "body": "SUCCESS but <no xml"})", kSupportAnswered,
       200, L"SUCCESS but <no xml"},
      {"empty", R"({"status": 200, "body": ""})", kSupportFailed, 200, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSite();
    // The std::string is needed because a literal and the char pointer c.reply cannot be joined
    // with +.
    ASSERT_TRUE(AddSiteScript(std::string(R"({"match": {"path": "/dispatcher/FederatedSSO.do"}, "reply": )") +
                              c.reply + "}"));
    const size_t before = m_window.Count(WM_URLRESPONSE);
    m_client.m_strSiteName = L"acme";
    ASSERT_TRUE(m_client.GetSSOFlag());
    ASSERT_TRUE(m_window.WaitFor(WM_URLRESPONSE, before + 1));
    const CResultWindow::Message& answer = m_window.Messages().back();
    EXPECT_EQ(answer.wParam, c.wParam);
    auto* pRecord = reinterpret_cast<CURLParam*>(answer.lParam);
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->GetStatus(), c.nStatus);
    EXPECT_EQ(pRecord->m_strResponse, c.response);
  }
}

TEST_F(UrlClientTest, SupportQueryThatTimesOutIsAnsweredWithoutAReply) {
  // The delay keeps the request open at the site, so that the time-out comes before the reply.
  ASSERT_TRUE(AddSiteScript(R"({"match": {"query": {"siteurl": "slow"}}, "delayMs": 4000})"));
  m_client.m_strSiteName = L"slow";
  ASSERT_TRUE(m_client.GetSSOFlag());
  // The query is already running when GetSSOFlag returns, so no messages need pumping first. The
  // predicate takes any record, and the count of 1 shows that there was just this one.
  ASSERT_EQ(TimeOutRunning(m_client, [](const CRequestParam&) { return true; }), 1u);
  ASSERT_TRUE(m_window.WaitFor(WM_URLRESPONSE));
  EXPECT_EQ(m_window.Messages().back().wParam, kSupportFailed);
  const auto* pRecord = reinterpret_cast<const CURLParam*>(m_window.Messages().back().lParam);
  ASSERT_NE(pRecord, nullptr);
  EXPECT_TRUE(pRecord->m_strResponse.empty()) << Narrow(pRecord->m_strResponse);
  EXPECT_EQ(pRecord->GetStatus(), 0);
  // The timed-out request must be off the running list by the time its answer is read.
  EXPECT_EQ(m_client.RunningCount(), 0u);
}

TEST_F(UrlClientTest, CancelledQueriesAreNeverAnswered) {
  // The two cancelled queries are answered by the site before the third one, which is not
  // cancelled: had they been delivered, their messages would come first.
  ASSERT_TRUE(AddSiteScript(R"({"match": {"query": {"siteurl": "first"}}, "delayMs": 300})"));
  ASSERT_TRUE(AddSiteScript(R"({"match": {"query": {"siteurl": "second"}}, "delayMs": 300})"));
  // The extra 1200 ms give replies to the cancelled queries time to arrive before the third answer
  // ends the wait.
  ASSERT_TRUE(AddSiteScript(R"({"match": {"query": {"siteurl": "third"}}, "delayMs": 1500})"));
  m_client.m_strSiteName = L"first";
  ASSERT_TRUE(m_client.GetSSOFlag());
  m_client.m_strSiteName = L"second";
  ASSERT_TRUE(m_client.GetSSOFlag());
  ASSERT_EQ(m_client.RunningCount(), 2u);
  // Both reached the site: cancelling drops their replies, not their sending.
  ASSERT_TRUE(PumpUntil([] { return SiteRequests(L"/dispatcher/FederatedSSO.do").size() == 2; }));
  m_client.CancelAllHttpGet();
  EXPECT_EQ(m_client.RunningCount(), 0u);

  // Ask returns at the first message. A reply from a cancelled query would be taken for the third
  // one, and the count or the siteurl check below would fail.
  CURLParam* pThird = Ask(L"third");
  ASSERT_NE(pThird, nullptr);
  EXPECT_EQ(m_window.Count(WM_URLRESPONSE), 1u);
  EXPECT_NE(pThird->m_strResponse.find(L"<siteurl>third</siteurl>"), std::wstring::npos);
  EXPECT_EQ(SiteRequests(L"/dispatcher/FederatedSSO.do").size(), 3u);
}

TEST_F(UrlClientTest, ClientDestroyedWithARunningQuerySendsNothing) {
  ASSERT_TRUE(AddSiteScript(R"({"match": {"query": {"siteurl": "gone"}}, "delayMs": 300})"));
  ASSERT_TRUE(AddSiteScript(R"({"match": {"query": {"siteurl": "later"}}, "delayMs": 1500})"));
  {
    // A client of its own, so that leaving the block destroys it while m_client stays usable for
    // the later query.
    CRvURLCtrl client;
    client.m_strServer = SiteServer();
    client.m_hParent = m_window.Get();
    client.m_strSiteName = L"gone";
    ASSERT_TRUE(client.GetSSOFlag());
    // Waits until the site has the query, so the client goes while a reply is really due, 300 ms
    // after it.
    ASSERT_TRUE(PumpUntil([] { return SiteRequests(L"/dispatcher/FederatedSSO.do").size() == 1; }));
  }
  CURLParam* pLater = Ask(L"later");
  ASSERT_NE(pLater, nullptr);
  // The one message is the later query's; the destroyed client's reply had over a second to show
  // up before it.
  EXPECT_EQ(m_window.Count(WM_URLRESPONSE), 1u);
}

}  // namespace
}  // namespace kx::test
