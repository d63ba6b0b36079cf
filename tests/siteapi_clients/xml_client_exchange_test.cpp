// The XML-interface client's synchronous exchange against the test site, and the envelopes of the
// request types it sends.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/xml/compact_xml.h"
#include "kxsso/settings.h"
#include "site_client_support.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace kx::test {
namespace {

// Runs the XML-interface client's synchronous user query against the test site and inspects the
// envelopes it packs. CheckUserSync returns the answered record directly, without a window or
// message, and the caller must release it. The first tests get a session ticket from the site,
// query alice and compare the record and the logged request. The last one sends nothing: it packs
// records by hand and checks the envelope and service address that the packet type selects.
constexpr wchar_t kService[] = L"/TVOService/XMLService";

// Adds only a public destructor; the tests still drop the record through Release.
class CTestRecord : public CXMLParam {
 public:
  ~CTestRecord() override = default;
};

class XmlClientExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With OAuth in use the envelope would carry an access token in place of the session ticket
    // that these tests check.
    SignOutOfOAuth();
    ResetSite();
    m_client.m_strServer = SiteServer();
    m_client.m_strSiteName = L"acme";
    m_client.m_strUserId = L"alice";
  }
  std::wstring NewTicket() {
    Json::Value reply;
    // 201 means that the site created the ticket; anything else gives an empty string, which the
    // tests assert against before they query.
    if (SiteControl(L"POST", L"/_kx/sites/acme/tickets", R"({"user": "alice"})", &reply) != 201) return {};
    return Wide(reply["ticket"].asString());
  }

  CRvXMLCtrl m_client;
};

TEST_F(XmlClientExchangeTest, SynchronousUserQueryReadsTheUser) {
  m_client.m_strSessionTicket = NewTicket();
  ASSERT_FALSE(m_client.m_strSessionTicket.empty());
  // With both arguments null the query is about the client's own m_strUserId, as the tavroId in
  // the envelope shows below.
  CXMLParam* pRecord = m_client.CheckUserSync(nullptr, nullptr);
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(pRecord->GetResultCode(), 1u);
  EXPECT_EQ(pRecord->m_strRequestUrl, L"https://" + SiteServer() + kService);
  EXPECT_EQ(pRecord->m_strFirstName, L"Alice");
  EXPECT_EQ(pRecord->m_strLastName, L"Archer");
  EXPECT_EQ(pRecord->m_strEmail, L"alice@acme.example");
  EXPECT_EQ(pRecord->m_nUserId, 100201);
  EXPECT_EQ(pRecord->m_nState, 1u);                     // ACTIVATED
  EXPECT_EQ(pRecord->GetServicePrivileges(), 1u | 2u);  // GatherHall and LearnHall
  EXPECT_FALSE(pRecord->m_bExpired);
  EXPECT_EQ(pRecord->m_nLanguageId, 1);
  pRecord->Release();

  const Json::Value requests = SiteRequests(kService);
  ASSERT_EQ(requests.size(), 1u);
  CXML envelope;
  ASSERT_TRUE(envelope.LoadXML(Wide(requests[0]["body"].asString()).c_str()));
  std::wstring value;
  EXPECT_TRUE(envelope.GetNodeValue(L"sessionTicket", value));
  EXPECT_EQ(value, m_client.m_strSessionTicket);
  EXPECT_TRUE(envelope.GetNodeValue(L"tavroId", value));
  EXPECT_EQ(value, L"alice");
  // The ticket signs the request, so no password element may be in the envelope.
  EXPECT_FALSE(envelope.GetNodeValue(L"password", value));
}

TEST_F(XmlClientExchangeTest, AServiceThatRedirectsIsFollowedWithTheEnvelope) {
  m_client.m_strSessionTicket = NewTicket();
  ASSERT_FALSE(m_client.m_strSessionTicket.empty());
  // Redirects to the same path and is used up by the first request, so the repeated one gets the
  // service's normal answer. With 307 the method and body must stay the same, which the log
  // confirms below.
  ASSERT_EQ(SiteControl(L"POST", L"/_kx/scripts",
                        R"({"match": {"method": "POST", "path": "/TVOService/XMLService"}, "times": 1,)"
                        R"( "reply": {"status": 307, "headers": {"Location": "/TVOService/XMLService"}}})"),
            201u);
  CXMLParam* pRecord = m_client.CheckUserSync(nullptr, nullptr);
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(pRecord->GetResultCode(), 1u);
  EXPECT_EQ(pRecord->m_strFirstName, L"Alice");
  pRecord->Release();
  const Json::Value requests = SiteRequests(kService);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1]["method"].asString(), "POST");
  EXPECT_EQ(requests[1]["body"].asString(), requests[0]["body"].asString());
}

TEST_F(XmlClientExchangeTest, RefusedTicketReadsAsLoginFailure) {
  m_client.m_strSessionTicket = L"no-such-ticket";
  // A refusal by the site still gives a record, with result 0 and the errors in it. Null is kept
  // for a request that was not sent, as in the next test.
  CXMLParam* pRecord = m_client.CheckUserSync(L"alice", nullptr);
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(pRecord->GetResultCode(), 0u);
  // The site's "not signed in" with the sub-error of a failed login.
  EXPECT_EQ(pRecord->GetErrorCode(), 30001);
  ASSERT_EQ(pRecord->GetSubErrors().size(), 1u);
  EXPECT_FALSE(pRecord->GetSubErrors()[0]->m_strReason.empty());
  EXPECT_TRUE(pRecord->m_strFirstName.empty());
  pRecord->Release();
}

TEST_F(XmlClientExchangeTest, IncompleteSiteSendsNothing) {
  // The client's own user id is missing, and naming alice in the call does not make up for it: the
  // synchronous call gives null and the other one false.
  m_client.m_strUserId.clear();
  EXPECT_EQ(m_client.CheckUserSync(L"alice", nullptr), nullptr);
  EXPECT_FALSE(m_client.CheckUser(nullptr, L"alice", nullptr));
  EXPECT_EQ(SiteRequests(kService).size(), 0u);
}

TEST_F(XmlClientExchangeTest, EnvelopesDeclareTheSchemaHostAndTheLookupGoesToItsService) {
  const std::wstring schemaHost = kx::settings::kSchemaHost;
  struct Case {
    UINT nType;
    const wchar_t* servNamespacePath;
    bool bSecurityContext;
    const wchar_t* operation;
  };
  // Types 10 and 32 share a schema and carry the security context. Type 38 has a newer schema
  // path, no security context and, alone of the three, the session key.
  const Case cases[] = {
      {10, L"/schemas/2002/06/service", true, L"java:com.tavro.service.binding.user.GetUser"},
      {32, L"/schemas/2002/06/service", true, L"java:com.tavro.service.binding.ep.GetSiteType"},
      {38, L"/schemas/2009/05/service", false,
       L"java:com.tavro.webapp.sxa.binding.session.GetSessionInfoAgg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nType);
    auto* pRecord = new CTestRecord;
    pRecord->AddRef();
    pRecord->m_nPacketType = static_cast<int>(c.nType);
    // Set for all three types, so that a sessionKey in the envelope depends on the type and not on
    // whether a key was there.
    pRecord->m_strMeetingKey = L"123456789";
    std::wstring body;
    ASSERT_TRUE(m_client._PackRequest(body, pRecord));
    pRecord->Release();
    CXML envelope;
    ASSERT_TRUE(envelope.LoadXML(body.c_str()));
    wchar_t value[256] = {};
    ASSERT_TRUE(envelope.GetAttribute(L"serv:message", L"xmlns:serv", value, ARRAYSIZE(value)));
    EXPECT_EQ(std::wstring(value), L"http://" + schemaHost + c.servNamespacePath);
    ASSERT_TRUE(envelope.GetAttribute(L"bodyContent", L"xsi:type", value, ARRAYSIZE(value)));
    EXPECT_STREQ(value, c.operation);
    std::wstring text;
    // GetNodeValue gives a BOOL; the comparison turns it into a bool that can be matched with the
    // expected one.
    EXPECT_EQ(envelope.GetNodeValue(L"clientInfo", text) != FALSE, c.bSecurityContext);
    EXPECT_EQ(envelope.GetNodeValue(L"sessionKey", text) != FALSE, c.nType == 38);
  }
  auto* pRecord = new CTestRecord;
  pRecord->AddRef();
  pRecord->m_nPacketType = 38;
  // Type 38 goes to the lookup host although the client has a site server set.
  EXPECT_EQ(m_client.ServiceUrl(*pRecord),
            std::wstring(L"https://") + kx::settings::kLookupHost + L"/lks/LKSService");
  // Shows the precedence for the other types: the record's target host wins over the client's
  // m_strHost, and m_strHost over m_strServer, which SetUp has set. With m_strServer alone, as in
  // the first test, the request goes there.
  m_client.m_strHost = L"h.example";
  pRecord->m_nPacketType = 10;
  EXPECT_EQ(m_client.ServiceUrl(*pRecord), L"https://h.example/TVOService/XMLService");
  pRecord->m_strTargetHost = L"other.example";
  EXPECT_EQ(m_client.ServiceUrl(*pRecord), L"https://other.example/TVOService/XMLService");
  pRecord->Release();
}

}  // namespace
}  // namespace kx::test
