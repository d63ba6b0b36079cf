// Every builder of the XML-interface catalogue against the test site: the envelope that arrives is
// well-formed and carries the operations and values of its type.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/xml/compact_xml.h"
#include "xml_catalog_fixture.h"

namespace kx::test {
namespace {

constexpr wchar_t kService[] = L"/TVOService/XMLService";
constexpr char kOp[] = "java:com.tavro.service.binding.";

struct WireCase {
  const char* name;
  UINT type;
  std::function<BOOL(CRvXMLCtrl&, HWND)> call;
  std::vector<std::string> operations;                            // the bodies' xsi:type, in order, after kOp
  std::vector<std::pair<const wchar_t*, const wchar_t*>> values;  // tag (occurring once), text
  std::vector<const wchar_t*> absent;
};

using XmlCatalogWireTest = XmlCatalogTest;

std::vector<std::string> OperationsOf(const CXML& xml) {
  std::vector<std::string> ops;
  IXMLDOMNodeListPtr list = xml.GetElementsByTagName(L"bodyContent");
  long n = 0;
  if (list) list->get_length(&n);
  for (long i = 0; i < n; ++i) {
    IXMLDOMNodePtr node;
    list->get_item(i, node.GetAddressOf());
    Microsoft::WRL::ComPtr<IXMLDOMElement> element;
    node.As(&element);
    VARIANT v;
    ::VariantInit(&v);
    element->getAttribute(const_cast<BSTR>(L"xsi:type"), &v);
    std::string op = v.vt == VT_BSTR ? Narrow(v.bstrVal) : "";
    ::VariantClear(&v);
    if (op.rfind(kOp, 0) == 0) op = op.substr(sizeof(kOp) - 1);
    ops.push_back(op);
  }
  return ops;
}

TEST_F(XmlCatalogWireTest, EveryBuilderSendsItsEnvelope) {
  const SYSTEMTIME from = {2026, 3, 0, 7, 9, 5, 0, 0};
  const SYSTEMTIME to = {2026, 3, 0, 8, 18, 30, 15, 0};
  const std::vector<WireCase> cases = {
      {"LoadMeets",
       0,
       [&](CRvXMLCtrl& c, HWND h) { return c.LoadMeets(h, &from, &to, 10, FALSE); },
       {"ep.LstsummarySession"},
       {{L"startDateStart", L"03/07/2026 09:05:00"},
        {L"startDateEnd", L"03/08/2026 18:30:15"},
        {L"hostTavroID", L"alice"},
        {L"orderBy", L"STARTTIME"},
        {L"inclAudioOnly", L"1"}},
       {L"listControl", L"meetingKey"}},
      {"LoadMeets two queries",
       33,
       [&](CRvXMLCtrl& c, HWND h) { return c.LoadMeets(h, &from, nullptr, 10, TRUE); },
       {"ep.LstsummarySession", "ep.LstsummarySession"},
       {{L"hostTavroID", L"alice"}},
       {L"order", L"startDateEnd"}},
      {"AddMeetingAttendee",
       6,
       [](CRvXMLCtrl& c, HWND h) {
         return c.AddMeetingAttendee(h, L"a@x.example;b@x.example;c@x.example", L"4711");
       },
       {"attendee.CreateMeetingAttendee"},
       {},
       {L"order"}},
      {"GetSiteInfo",
       8,
       [](CRvXMLCtrl& c, HWND h) { return c.GetSiteInfo(h, nullptr); },
       {"site.GetSite"},
       {{L"sessionTicket", L"TICKET1"}},
       {L"password", L"order"}},
      {"SetUserInfo",
       11,
       [](CRvXMLCtrl& c, HWND h) {
         return c.SetUserInfo(h, nullptr, L"Al", nullptr, nullptr, L"123", nullptr, nullptr);
       },
       {"user.SetUser"},
       {{L"firstName", L"Al"}, {L"phone", L"123"}, {L"tavroId", L"alice"}},
       {L"lastName", L"pager", L"mobilePhone"}},
      {"LoadSNSessions",
       14,
       [](CRvXMLCtrl& c, HWND h) { return c.LoadSNSessions(h, L"bob", nullptr, FALSE); },
       {"ep.LstsummarySession", "site.GetSite"},
       {{L"status", L"NOT_INPROGRESS"}, {L"hostTavroID", L"bob"}},
       {L"hostEmail"}},
      {"GetSnapletSettings",
       15,
       [](CRvXMLCtrl& c, HWND h) { return c.GetSnapletSettings(h, L"bob"); },
       {"ep.GetSnapletSettings"},
       {{L"hostTavroID", L"bob"}},
       {}},
      {"GetMeetByMeetingKey",
       19,
       [](CRvXMLCtrl& c, HWND h) { return c.GetMeetByMeetingKey(h, L"1000001"); },
       {"ep.GetSessionInfo"},
       {{L"sessionKey", L"1000001"}},
       {L"meetingKey"}},
      {"LoadMeetsSummary",
       20,
       [&](CRvXMLCtrl& c, HWND h) { return c.LoadMeetsSummary(h, &from, &to, 2); },
       {"ep.LstsummarySession", "ep.LstsummarySession"},
       {{L"invited", L"true"}, {L"status", L"INPROGRESS"}},
       {}},
      {"GetSnapletSettingsEx",
       22,
       [](CRvXMLCtrl& c, HWND h) { return c.GetSnapletSettingsEx(h, 1, 2, 3, nullptr); },
       {"ep.GetSnapletSettings"},
       {},
       {L"hostTavroID"}},
      {"GetAudioMeeting",
       23,
       [](CRvXMLCtrl& c, HWND h) { return c.GetAudioMeeting(h, L"bob", L"x", L"y"); },
       {"site.GetSite", "user.GetUser", "meetingtype.GetMeetingType"},
       {{L"tavroId", L"bob"}, {L"tavroID", L"alice"}},
       {}},
      {"GetKXInstallConfig",
       26,
       [](CRvXMLCtrl& c, HWND h) { return c.GetKXInstallConfig(h, L"bob", L"x", L"y"); },
       {"site.GetSite", "user.GetUser", "meetingtype.GetMeetingType"},
       {{L"tavroId", L"bob"}, {L"tavroID", L"bob"}},
       {L"password"}},
      {"GuestGetUser",
       28,
       [](CRvXMLCtrl& c, HWND h) { return c.GuestGetUser(h, L"bob", L"80"); },
       {"user.GetUser", "user.GetUserCard"},
       {{L"size", L"80"}},
       {}},
      {"GetSessionInfo",
       30,
       [](CRvXMLCtrl& c, HWND h) { return c.GetSessionInfo(h, L"42"); },
       {"ep.GetSessionInfo"},
       {{L"sessionKey", L"42"}},
       {}},
      {"GetUserAndTicket",
       31,
       [](CRvXMLCtrl& c, HWND h) { return c.GetUserAndTicket(h, nullptr); },
       {"user.GetUser", "ep.GetSnapletSettings", "user.GetLoginTicket"},
       {{L"tavroId", L"alice"}},
       {L"password"}},
      {"SearchMeetByKey",
       34,
       [](CRvXMLCtrl& c, HWND h) { return c.SearchMeetByKey(h, L"43"); },
       {"ep.GetSessionInfo"},
       {{L"sessionKey", L"43"}},
       {}},
      {"SearchMeetByEmail",
       35,
       [](CRvXMLCtrl& c, HWND h) {
         return c.SearchMeetByEmail(h, L"bob@acme.example", L"03/07/2026 00:00:00", nullptr);
       },
       {"ep.LstsummarySession", "ep.LstsummarySession"},
       {{L"hostEmail", L"bob@acme.example"}},
       {L"hostTavroID"}},
      {"GetJoinUrlByMeetingKey",
       37,
       [](CRvXMLCtrl& c, HWND h) { return c.GetJoinUrlByMeetingKey(h, L"44"); },
       {"ep.GetSessionInfo"},
       {{L"sessionKey", L"44"}},
       {}},
  };
  for (const WireCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSite();
    const size_t before = m_window.Count(WM_XMLRESPONSE);
    ASSERT_TRUE(c.call(m_client, m_window.Get()));
    ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE, before + 1));
    EXPECT_EQ(HIWORD(m_window.Messages().back().wParam), c.type);
    const Json::Value requests = SiteRequests(kService);
    ASSERT_EQ(requests.size(), 1u);
    CXML envelope;
    ASSERT_TRUE(envelope.LoadXML(Wide(requests[0]["body"].asString()).c_str()))
        << requests[0]["body"].asString();
    EXPECT_EQ(OperationsOf(envelope), c.operations);
    std::wstring value;
    EXPECT_TRUE(envelope.GetNodeValue(L"clientInfo", value));
    for (const auto& [tag, text] : c.values) {
      EXPECT_TRUE(envelope.GetNodeValue(tag, value)) << Narrow(tag);
      EXPECT_EQ(value, text) << Narrow(tag);
    }
    for (const wchar_t* tag : c.absent) {
      IXMLDOMNodeListPtr list = envelope.GetElementsByTagName(tag);
      long n = -1;
      if (list) list->get_length(&n);
      EXPECT_EQ(n, 0) << Narrow(tag);
    }
  }
}

TEST_F(XmlCatalogWireTest, AttendeesAfterTheFirstGetTheirOwnElements) {
  ASSERT_TRUE(m_client.AddMeetingAttendee(m_window.Get(), L"a@x.example;b@x.example;c@x.example", L"4711"));
  ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE));
  CXML envelope;
  ASSERT_TRUE(envelope.LoadXML(Wide(SiteRequests(kService)[0]["body"].asString()).c_str()));
  std::wstring first;
  EXPECT_TRUE(envelope.SelectNodeValue(L"//bodyContent/person/email", first));
  EXPECT_EQ(first, L"a@x.example");
  long n = 0;
  envelope.GetElementsByTagName(L"attendees")->get_length(&n);
  EXPECT_EQ(n, 2);
  IXMLDOMNodeListPtr emails = envelope.GetElementsByTagName(L"email");
  ASSERT_TRUE(emails);
  emails->get_length(&n);
  ASSERT_EQ(n, 3);
  IXMLDOMNodePtr third;
  emails->get_item(2, third.GetAddressOf());
  IXMLDOMNodePtr person;
  IXMLDOMNodePtr holder;
  ASSERT_TRUE(SUCCEEDED(third->get_parentNode(person.GetAddressOf())) && person);
  ASSERT_TRUE(SUCCEEDED(person->get_parentNode(holder.GetAddressOf())) && holder);
  BSTR name = nullptr;
  holder->get_nodeName(&name);
  EXPECT_STREQ(name, L"attendees");
  ::SysFreeString(name);
  envelope.GetElementsByTagName(L"meetingKey")->get_length(&n);
  EXPECT_EQ(n, 3);
}

// The site's settings at a given host: the request goes there; the ticket and the token go only
// to the client's own server, whatever the letter case of its name.
TEST_F(XmlCatalogWireTest, SiteInfoAtAGivenHostCarriesNoCredentialsElsewhere) {
  const std::wstring server = SiteServer();
  const std::wstring port = server.substr(server.find(L':'));
  struct Case {
    std::wstring host;
    bool own;
  };
  std::wstring upper = server;
  for (wchar_t& ch : upper) ch = static_cast<wchar_t>(::towupper(ch));
  for (const Case& c : {Case{L"127.0.0.2" + port, false}, Case{upper, true}}) {
    SCOPED_TRACE(Narrow(c.host));
    ResetSite();
    const std::string token = SignInWithOAuth(L"acme", "alice");
    ASSERT_FALSE(token.empty());
    const size_t before = m_window.Count(WM_XMLRESPONSE);
    ASSERT_TRUE(m_client.GetSiteInfo(m_window.Get(), c.host.c_str()));
    ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE, before + 1));
    const Json::Value requests = SiteRequests(kService);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(::_stricmp(requests[0]["host"].asCString(), Narrow(c.host).c_str()), 0);
    const std::string body = requests[0]["body"].asString();
    CXML envelope;
    ASSERT_TRUE(envelope.LoadXML(Wide(body).c_str())) << body;
    EXPECT_EQ(OperationsOf(envelope), std::vector<std::string>{"site.GetSite"});
    EXPECT_EQ(body.find("TICKET1") != std::string::npos, false) << body;
    EXPECT_EQ(body.find(token) != std::string::npos, c.own) << body;
    IXMLDOMNodeListPtr tickets = envelope.GetElementsByTagName(L"sessionTicket");
    long n = -1;
    if (tickets) tickets->get_length(&n);
    EXPECT_EQ(n, 0);
    const CResultWindow::Message& answer = m_window.Messages().back();
    EXPECT_EQ(answer.message, static_cast<UINT>(WM_XMLRESPONSE));
    EXPECT_EQ(answer.wParam, MAKEWPARAM(c.own ? 1 : 0, 8));
  }
  // The client's own requests still go to its server with the token.
  ResetSite();
  const std::string token = SignInWithOAuth(L"acme", "alice");
  ASSERT_TRUE(m_client.GetSiteInfo(m_window.Get(), nullptr));
  ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE, m_window.Count(WM_XMLRESPONSE) + 1));
  const Json::Value requests = SiteRequests(kService);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["host"].asString(), Narrow(server));
  EXPECT_NE(requests[0]["body"].asString().find(token), std::string::npos);
  SignOutOfOAuth();
}

// The user requests whose bodies put the session ticket back, sent to another server: neither
// the ticket nor the token goes there; to the client's own server both still go.
TEST_F(XmlCatalogWireTest, UserRequestsForAnotherServerCarryNoTicketNorToken) {
  const std::wstring server = SiteServer();
  const std::wstring other = L"127.0.0.2" + server.substr(server.find(L':'));
  struct Case {
    UINT type;
    bool bOAuth;
  };
  const Case cases[] = {{10, false}, {26, false}, {28, false}, {31, false}, {10, true}, {28, true}};
  for (const Case& c : cases) {
    for (const std::wstring& host : {other, server}) {
      SCOPED_TRACE(testing::Message()
                   << "type " << c.type << (c.bOAuth ? " with OAuth" : "") << " to " << Narrow(host));
      const bool own = host == server;
      ResetSite();
      std::string token = "(no token)";
      if (c.bOAuth) {
        token = SignInWithOAuth(L"acme", "alice");
        ASSERT_FALSE(token.empty());
      }
      auto* pRecord = new CXMLParam;
      pRecord->m_nPacketType = static_cast<int>(c.type);
      pRecord->m_strNames = L"bob";
      pRecord->m_strTargetHost = host;
      const size_t before = m_window.Count(WM_XMLRESPONSE);
      ASSERT_TRUE(m_client.AddRequest(m_window.Get(), pRecord));
      ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE, before + 1));
      SignOutOfOAuth();
      const Json::Value requests = SiteRequests(kService);
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0]["host"].asString(), Narrow(host));
      const std::string body = requests[0]["body"].asString();
      CXML envelope;
      ASSERT_TRUE(envelope.LoadXML(Wide(body).c_str())) << body;
      EXPECT_NE(body.find("bob"), std::string::npos) << body;
      EXPECT_EQ(body.find("TICKET1") != std::string::npos, own && !c.bOAuth) << body;
      EXPECT_EQ(body.find(token) != std::string::npos, own && c.bOAuth) << body;
    }
  }
}

TEST_F(XmlCatalogWireTest, SiteTestRefusesWithoutASite) {
  m_client.m_strSiteName.clear();
  EXPECT_FALSE(m_client.GetSnapletSettings(m_window.Get(), L"bob"));
  EXPECT_FALSE(m_client.LoadMeetsSummary(m_window.Get(), nullptr, nullptr, 0));
  EXPECT_FALSE(m_client.IsBusy());
  EXPECT_EQ(m_window.Count(WM_XMLRESPONSE), 0u);
}

}  // namespace
}  // namespace kx::test
