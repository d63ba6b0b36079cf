// The XML-interface client with OAuth in use, against the test site's XML service and token
// endpoint: the token in the envelope, requests that wait for a token, the expired-token reply and
// a refresh that fails.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/xml/compact_xml.h"
#include "site_client_support.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace kx::test {
namespace {

// Follows the XML client's user query through its OAuth paths: sent at once with the stored token,
// parked until a refresh gives one, or sent again after an expired-token reply. The outcome
// reaches the window as WM_XMLRESPONSE, and a failed refresh adds WM_OAUTHFAILED. The site's log
// shows which token came in an envelope and whether it was valid, and GrantedCount shows how many
// refreshes succeeded. SignIn must come before any query and after a ResetSite, because the site
// issues the token it stores.
constexpr wchar_t kService[] = L"/TVOService/XMLService";
// The request type is the high word of the message's wParam and the outcome the low word:
// MAKEWPARAM(1, 10) is 0x000A0001, an answered user query, and MAKEWPARAM(0, 10) a failed one.
constexpr UINT kUserQuery = 10;

// What the XML service answers a token that it does not take.
constexpr char kRejectedTokenReply[] =
    R"("reply": {"status": 200, "body": "<?xml version=\"1.0\" encoding=\"UTF-8\"?>)"
    R"(<serv:message xmlns:serv=\"http://www.tavro.example/schemas/2002/06/service\"><serv:header>)"
    R"(<serv:response><serv:result>FAILURE</serv:result><serv:reason>AccessTokenExpired</serv:reason>)"
    R"(<serv:exceptionID>050007</serv:exceptionID><serv:subErrors><serv:subError>)"
    R"(<serv:exceptionID>050007</serv:exceptionID><serv:reason>AccessTokenExpired</serv:reason>)"
    R"(</serv:subError></serv:subErrors></serv:response></serv:header><serv:body><serv:bodyContent/>)"
    R"(</serv:body></serv:message>"})";

// The XML service's script, newest first: `what` holds the script's reply, delay or cut.
bool ServiceScript(const std::string& what, int times = 1) {
  // `what` is a bare JSON member without commas of its own; they are added here on both sides.
  return AddSiteScript(R"({"match": {"path": "/TVOService/XMLService"}, )" + what + R"(, "times": )" +
                       std::to_string(times) + "}");
}

// The record carries nothing of a reply: no result, error number, reason, sub-error or status.
void ExpectNoReply(const CXMLParam& record) {
  EXPECT_EQ(record.GetResultCode(), 0u);
  EXPECT_EQ(record.GetErrorCode(), 0);
  EXPECT_TRUE(record.m_strReason.empty()) << Narrow(record.m_strReason);
  EXPECT_TRUE(record.GetSubErrors().empty());
}

class XmlClientOAuthTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSite(); }
  void TearDown() override {
    SignOutOfOAuth();
    for (const CResultWindow::Message& m : m_window.Messages()) {
      if (m.message != WM_XMLRESPONSE || !m.lParam) continue;
      // What lParam owns depends on the request type: a site-type answer is a wchar_t array to
      // delete[], the others are records to release. Mixing them up would corrupt the heap.
      if (HIWORD(m.wParam) == CRvXMLCtrl::kSiteTypeQuery) {
        delete[] reinterpret_cast<wchar_t*>(m.lParam);
      } else {
        reinterpret_cast<CXMLParam*>(m.lParam)->Release();
      }
    }
  }
  // Signs alice in and sets the client up for her site.
  void SignIn(bool bNoAccessToken = false) {
    m_strToken = SignInWithOAuth(L"acme", "alice", bNoAccessToken);
    ASSERT_FALSE(m_strToken.empty());
    m_client.m_strServer = m_client.m_strHost = SiteServer();
    m_client.m_strSiteName = L"acme";
    m_client.m_strUserId = L"alice";
    // A ticket that the site never issued, so a user query that succeeds must have been accepted
    // for its access token.
    m_client.m_strSessionTicket = L"not-a-ticket";
  }
  // The user query about alice; the record of its one answer.
  CXMLParam* AskForAlice() {
    // Waits for the first answer in the window, so it suits a test's first query only. Null if the
    // query did not start or was not answered in time.
    if (!m_client.CheckUser(m_window.Get(), std::wstring(L"alice")) || !m_window.WaitFor(WM_XMLRESPONSE)) {
      return nullptr;
    }
    return reinterpret_cast<CXMLParam*>(m_window.Messages().back().lParam);
  }
  // What the envelope of a logged request carried in its security context.
  static std::wstring SecurityValue(const Json::Value& request, const wchar_t* tag) {
    CXML envelope;
    std::wstring value;
    // "(none)" stands for an envelope that does not parse as well as for a missing element, and so
    // differs from an element that is there but empty.
    if (!envelope.LoadXML(Wide(request["body"].asString()).c_str()) || !envelope.GetNodeValue(tag, value)) {
      return L"(none)";
    }
    return value;
  }

  std::string m_strToken;
  CResultWindow m_window;
  // Declared last and so destroyed before the window that its requests report to.
  CRvXMLCtrl m_client;
};

TEST_F(XmlClientOAuthTest, AccessTokenTakesTheSessionTicketsPlace) {
  SignIn();
  CXMLParam* pRecord = AskForAlice();
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(1, kUserQuery));
  EXPECT_EQ(pRecord->m_strEmail, L"alice@acme.example");
  EXPECT_EQ(pRecord->m_nRetry, 0u);

  const Json::Value requests = SiteRequests(kService);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(SecurityValue(requests[0], L"tavroAccessToken"), Wide(m_strToken));
  // The client has a session ticket set, but with a token in use it must stay out of the envelope.
  EXPECT_EQ(SecurityValue(requests[0], L"sessionTicket"), L"(none)");
  EXPECT_EQ(requests[0]["token"]["from"].asString(), "envelope");
  EXPECT_EQ(requests[0]["token"]["state"].asString(), "valid");
  // The stored token was good, so no refresh was needed.
  EXPECT_EQ(GrantedCount(L"acme"), 0);
}

TEST_F(XmlClientOAuthTest, RequestWaitsForAToken) {
  SignIn(true);
  ASSERT_TRUE(m_client.CheckUser(m_window.Get(), std::wstring(L"alice")));
  // Parked until the refresh: nothing runs yet.
  EXPECT_FALSE(m_client.IsBusy());
  // Pumping lets the refresh finish; the parked query is then sent and answered within this one
  // wait.
  ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE));
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(1, kUserQuery));
  auto* pRecord = reinterpret_cast<CXMLParam*>(m_window.Messages().back().lParam);
  ASSERT_NE(pRecord, nullptr);
  // Sending a parked request counts as a retry, so this is 1 although the site sees a single
  // request.
  EXPECT_EQ(pRecord->m_nRetry, 1u);

  EXPECT_EQ(GrantedCount(L"acme"), 1);
  const Json::Value requests = SiteRequests(kService);
  ASSERT_EQ(requests.size(), 1u);
  // m_strToken is the token issued at sign-in, which was not stored; the query must carry the one
  // from the refresh.
  EXPECT_NE(SecurityValue(requests[0], L"tavroAccessToken"), Wide(m_strToken));
  EXPECT_EQ(requests[0]["token"]["state"].asString(), "valid");
}

TEST_F(XmlClientOAuthTest, SiteTypeQueryNeverWaitsAndCarriesNoToken) {
  SignIn(true);
  ASSERT_TRUE(m_client.CheckSiteType(m_window.Get()));
  // Running straight away, where the user query of the test before is still parked at this point.
  EXPECT_TRUE(m_client.IsBusy());
  ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE));
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(1, CRvXMLCtrl::kSiteTypeQuery));
  const Json::Value requests = SiteRequests(kService);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(SecurityValue(requests[0], L"tavroAccessToken"), L"(none)");
  // No refresh was started either, although no access token was stored.
  EXPECT_EQ(GrantedCount(L"acme"), 0);
}

TEST_F(XmlClientOAuthTest, ExpiredTokenReplyIsRefreshedAndSentOnce) {
  SignIn();
  // The stored token looks usable to the client, so the first request goes out with it and is
  // rejected.
  ASSERT_EQ(SiteControl(L"POST", L"/_kx/sites/acme/expire-tokens", "{}"), 200u);
  CXMLParam* pRecord = AskForAlice();
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(1, kUserQuery));
  EXPECT_EQ(pRecord->m_nRetry, 1u);
  EXPECT_EQ(m_window.Count(WM_XMLRESPONSE), 1u);
  EXPECT_EQ(m_window.Count(WM_OAUTHFAILED), 0u);

  const Json::Value requests = SiteRequests(kService);
  // The rejected request and its one resend; the window still gets a single answer for both.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["token"]["state"].asString(), "expired");
  EXPECT_EQ(requests[1]["token"]["state"].asString(), "valid");
  EXPECT_EQ(GrantedCount(L"acme"), 1);
}

TEST_F(XmlClientOAuthTest, TokenThatStaysExpiredIsDeliveredAfterOneResend) {
  SignIn();
  // Keeps the refreshed token expired as well, so the resend meets the same rejection.
  ASSERT_EQ(SiteControl(L"PUT", L"/_kx/sites/acme", R"({"tokensExpired": true})"), 200u);
  CXMLParam* pRecord = AskForAlice();
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(0, kUserQuery));
  // The service's exceptionID text 050007 read as a number, without its leading zero.
  EXPECT_EQ(pRecord->GetErrorCode(), 50007);
  EXPECT_EQ(pRecord->m_strReason, L"AccessTokenExpired");
  // One resend after one grant, then the rejection is delivered. Without that limit the client
  // would refresh and resend for as long as the site rejects its tokens.
  EXPECT_EQ(SiteRequests(kService).size(), 2u);
  EXPECT_EQ(GrantedCount(L"acme"), 1);
}

TEST_F(XmlClientOAuthTest, FailedRefreshAnswersEveryParkedRequestThenReportsTheFailure) {
  SignIn(true);
  ASSERT_EQ(SiteControl(L"PUT", L"/_kx/sites/acme", R"({"refreshError": "invalid_client_id"})"), 200u);
  // A second window, so that each parked request has its own receiver. It is local to the test and
  // TearDown does not see its messages, so its record is released in the body below.
  CResultWindow other;
  ASSERT_TRUE(m_client.CheckUser(other.Get(), std::wstring(L"alice")));
  // Parked last on purpose: m_window is to be the one that gets the failure notice.
  ASSERT_TRUE(m_client.CheckUser(m_window.Get(), std::wstring(L"bob")));
  ASSERT_TRUE(m_window.WaitFor(WM_OAUTHFAILED));
  ASSERT_EQ(m_window.Messages().size(), 2u);
  const CResultWindow::Message& answer = m_window.Messages()[0];
  EXPECT_EQ(answer.message, WM_XMLRESPONSE);
  EXPECT_EQ(answer.wParam, MAKEWPARAM(0, kUserQuery));
  ASSERT_NE(answer.lParam, 0);
  // The name tells the requests apart: this window must get the answer to its own query about bob,
  // not the one about alice.
  EXPECT_EQ(reinterpret_cast<CXMLParam*>(answer.lParam)->m_strNames, L"bob");
  const CResultWindow::Message& failed = m_window.Messages()[1];
  EXPECT_LT(static_cast<LONG_PTR>(failed.wParam), 0);
  EXPECT_EQ(failed.lParam, 0);

  // The first request's window got its own answer and no failure notice: that goes to the
  // window of the last parked request.
  ASSERT_EQ(other.Count(WM_XMLRESPONSE), 1u);
  EXPECT_EQ(other.Count(WM_OAUTHFAILED), 0u);
  reinterpret_cast<CXMLParam*>(other.Messages()[0].lParam)->Release();
  // Both requests were answered without ever being sent.
  EXPECT_EQ(SiteRequests(kService).size(), 0u);
}

TEST_F(XmlClientOAuthTest, RefusedRefreshAfterARejectedTokenAnswersWithoutTheRejection) {
  SignIn();
  // Rejects the first request by script, although the token is valid at the site. The refresh that
  // this sets off is then refused, so there is no token for a resend.
  ASSERT_TRUE(ServiceScript(kRejectedTokenReply));
  ASSERT_EQ(SiteControl(L"PUT", L"/_kx/sites/acme", R"({"refreshError": "invalid_grant"})"), 200u);
  ASSERT_TRUE(m_client.CheckUser(m_window.Get(), std::wstring(L"alice")));
  ASSERT_TRUE(m_window.WaitFor(WM_OAUTHFAILED));
  ASSERT_EQ(m_window.Messages().size(), 2u);
  const CResultWindow::Message& answer = m_window.Messages()[0];
  // Failed like a delivered rejection, but the checks below tell them apart: that one keeps error
  // 50007 and its reason, while here the record must have been emptied.
  EXPECT_EQ(answer.wParam, MAKEWPARAM(0, kUserQuery));
  ASSERT_NE(answer.lParam, 0);
  const auto* pRecord = reinterpret_cast<const CXMLParam*>(answer.lParam);
  ExpectNoReply(*pRecord);
  EXPECT_EQ(pRecord->GetStatus(), 0);
  // Just the rejected request; after the refused refresh nothing is sent again.
  EXPECT_EQ(SiteRequests(kService).size(), 1u);
}

TEST_F(XmlClientOAuthTest, ResendThatGetsNoReplyAnswersWithoutTheRejection) {
  struct Case {
    const char* name;
    std::string resend;  // the script for the request sent again after the refresh
    bool bTimeOut;       // the client's request object times out while the site waits
  };
  const Case cases[] = {
      // The connection layer tries a dropped connection again by itself.
      {"connection cut", R"("cut": true)", false},
      {"time-out", R"("delayMs": 4000)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the scripts and the grant count of the case before, so GrantedCount is 1 in both
    // cases. The window is not cleared, hence `before`.
    ResetSite();
    SignIn();
    // Newest first means that the rejection, added after this one, answers the first request and
    // is then used up. The resend and the repeats of the connection layer fall through to this
    // script.
    ASSERT_TRUE(ServiceScript(c.resend, 10));
    ASSERT_TRUE(ServiceScript(kRejectedTokenReply));
    const size_t before = m_window.Count(WM_XMLRESPONSE);
    ASSERT_TRUE(m_client.CheckUser(m_window.Get(), std::wstring(L"alice")));
    if (c.bTimeOut) {
      const auto isResend = [](const CRequestParam& record) { return record.m_nRetry == 1; };
      // Only the resend has m_nRetry 1. The time-out must wait until it is running, which takes
      // the rejection, the refresh and the new request.
      ASSERT_TRUE(PumpUntil([&] {
        size_t resent = 0;
        m_client.ForEachRunning([&](IHttpGet*, CRequestParam* p) { resent += p && isResend(*p) ? 1 : 0; });
        return resent == 1;
      }));
      // Exactly one request may match; 0 would mean that the resend had ended before its time-out.
      ASSERT_EQ(TimeOutRunning(m_client, isResend), 1u);
    }
    ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE, before + 1));
    EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(0, kUserQuery));
    const auto* pRecord = reinterpret_cast<const CXMLParam*>(m_window.Messages().back().lParam);
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_nRetry, 1u);
    ExpectNoReply(*pRecord);
    // Checked for the time-out alone; the cut connection makes no demand on the status.
    if (c.bTimeOut) EXPECT_EQ(pRecord->GetStatus(), 0);
    EXPECT_EQ(GrantedCount(L"acme"), 1);
    // Counted over both cases: the refresh worked, so a resend without a reply must not be
    // reported as an OAuth failure.
    EXPECT_EQ(m_window.Count(WM_OAUTHFAILED), 0u);
  }
}

}  // namespace
}  // namespace kx::test
