// The XML-interface catalogue's reply parsers on small replies that the test site plays instead of
// its own: what each parser stores, and that empty, cut-off and wrongly shaped replies give result 0
// and leave the record as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "xml_catalog_fixture.h"

namespace kx::test {
namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr char kNamespaces[] = R"( xmlns:serv="http://www.tavro.example/schemas/2002/06/service")"
                               R"( xmlns:com="http://www.tavro.example/schemas/2002/06/service/common")"
                               R"( xmlns:use="http://www.tavro.example/schemas/2002/06/service/user")"
                               R"( xmlns:ep="http://www.tavro.example/schemas/2002/06/service/ep")"
                               R"( xmlns:ns1="http://www.tavro.example/schemas/2002/06/service/site")"
                               R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")";

// A successful service message: one response and one bodyContent for each of the texts.
std::string SuccessOfEach(const std::vector<std::string>& contents) {
  std::string responses;
  std::string bodies;
  for (const std::string& content : contents) {
    responses += "<serv:response><serv:result>SUCCESS</serv:result></serv:response>";
    bodies += "<serv:bodyContent>" + content + "</serv:bodyContent>";
  }
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><serv:message)") + kNamespaces +
         "><serv:header>" + responses + "</serv:header><serv:body>" + bodies + "</serv:body></serv:message>";
}
std::string Success(const std::string& content) { return SuccessOfEach({content}); }

std::string Session(const std::string& key, const std::string& name, const std::string& extra = "") {
  return "<ep:session><ep:sessionKey>" + key + "</ep:sessionKey><ep:confName>" + name +
         "</ep:confName><ep:startTime>03/07/2026 "
         "09:05:00</ep:startTime><ep:listStatus>PUBLIC</ep:listStatus>" +
         extra + "</ep:session>";
}

class XmlReplyParsersTest : public XmlCatalogTest {
 protected:
  static void Script(const std::string& body, int cutAfterBytes = -1) {
    ASSERT_TRUE(ScriptReply(body, cutAfterBytes));
  }
};

TEST_F(XmlReplyParsersTest, SiteSettings) {
  Script(Success(
      "<ns1:siteInstance><ns1:metaData><ns1:siteName>acme-x</ns1:siteName><ns1:brandName>B1</ns1:brandName>"
      "<ns1:brandName>B2</ns1:brandName><ns1:pageVersion>T40L</ns1:pageVersion>"
      "<ns1:clientVersion>41.7</ns1:clientVersion></ns1:metaData>"
      "<ns1:installOpts><ns1:autoUpdate>TRUEly</ns1:autoUpdate></ns1:installOpts>"
      "<ns1:tools><ns1:userLockDown>false</ns1:userLockDown><ns1:sms>true</ns1:sms></ns1:tools>"
      "<ns1:securityOptions><ns1:requireLoginBeforeSiteAccess>false</ns1:requireLoginBeforeSiteAccess>"
      "</ns1:securityOptions>"
      "<ns1:lockDownKX><ns1:lockDown>true</ns1:lockDown><ns1:version>7</ns1:version></ns1:lockDownKX>"
      "<ns1:telephonyConfig><ns1:tellPort><ns1:tpAudioConferencing>integration</ns1:tpAudioConferencing>"
      "</ns1:tellPort></ns1:telephonyConfig>"
      "<ns1:tellPort><ns1:tpInternalMeetingLink>https://tp.example/m</ns1:tpInternalMeetingLink></"
      "ns1:tellPort>"
      "<ns1:integrations><ns1:outlook>true</ns1:outlook><ns1:farDesk>true</ns1:farDesk>"
      "<ns1:skype>True</ns1:skype><ns1:yahooMessenger>true</ns1:yahooMessenger></ns1:integrations>"
      "</ns1:siteInstance>"));
  CXMLParam* record = Answer([](CRvXMLCtrl& c, HWND h) { return c.GetSiteInfo(h, nullptr); });
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Result(), 1);
  EXPECT_EQ(record->m_strSiteName, L"acme-x");
  EXPECT_EQ(record->m_strPageVersion, L"T40L");
  EXPECT_EQ(record->m_strClientVersion, L"41.7");
  EXPECT_EQ(record->m_strBrandName, L"B1;B2;");
  EXPECT_TRUE(record->m_bAutoUpdate);
  EXPECT_FALSE(record->m_bUserLockDown);
  EXPECT_TRUE(record->m_bSMS);
  EXPECT_FALSE(record->m_bRequireLogin);
  EXPECT_TRUE(record->m_bFarDesk);
  EXPECT_TRUE(record->m_bLockDown);
  EXPECT_EQ(record->m_strLockDownVersion, L"7");
  EXPECT_EQ(record->m_nAudioIntegration, 1);
  EXPECT_EQ(record->m_strInternalMeetingLink, L"https://tp.example/m");
  EXPECT_TRUE(record->m_bIntegrations[0]);    // outlook
  EXPECT_FALSE(record->m_bIntegrations[15]);  // skype: "True" is not "true"
  EXPECT_TRUE(record->m_bIntegrations[17]);   // yahooMessenger
  EXPECT_FALSE(record->m_bIntegrations[1]);
  wchar_t stored[32] = {};
  DWORD size = sizeof(stored);
  EXPECT_EQ(
      ::RegGetValueW(HKEY_CURRENT_USER, kPluginsKey, L"PageRelease", RRF_RT_REG_SZ, nullptr, stored, &size),
      ERROR_SUCCESS);
  EXPECT_STREQ(stored, L"T40L");
  ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"PageRelease");
}

TEST_F(XmlReplyParsersTest, SnapletSettingsAndTheirOptions) {
  struct Case {
    const char* name;
    std::string content;
    unsigned service;
    int option1, option2;
  };
  const Case cases[] = {
      {"a help meeting clears both options", "<ep:serviceType>HelpHall</ep:serviceType>", 3, 0, 0},
      {"an unknown service clears both", "<ep:serviceType>Elsewhere</ep:serviceType>", 0, 0, 0},
      {"approval clears the second",
       "<ep:serviceType>TradeHall</ep:serviceType><ep:joinApproval>true</ep:joinApproval>", 4, 2, 0},
      {"others keep both",
       "<ep:serviceType>LearnHall</ep:serviceType><ep:confName>Plan</ep:confName>"
       "<ep:sessionPassword>pw</ep:sessionPassword>",
       2, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(Success(c.content));
    CXMLParam* record =
        Answer([](CRvXMLCtrl& x, HWND h) { return x.GetSnapletSettingsEx(h, 1, 2, 3, L"bob"); });
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Result(), 1);
    EXPECT_EQ(record->m_nServiceType, c.service);
    EXPECT_EQ(record->m_nOption1, c.option1);
    EXPECT_EQ(record->m_nOption2, c.option2);
  }
  const CXMLParam* last = reinterpret_cast<CXMLParam*>(m_window.Messages().back().lParam);
  EXPECT_EQ(last->m_strConfName, L"Plan");
  EXPECT_EQ(last->m_strSessionPassword, L"pw");
}

TEST_F(XmlReplyParsersTest, MeetingByKey) {
  Script(
      Success("<ep:status>INPROGRESS</ep:status><ep:passwordReq>true</ep:passwordReq>"
              "<ep:serviceType>StageHall</ep:serviceType><ep:email>host@acme.example</ep:email>"
              "<ep:host><ep:tavroId>alice</ep:tavroId></ep:host>"));
  CXMLParam* record = Answer([](CRvXMLCtrl& c, HWND h) { return c.GetMeetByMeetingKey(h, L"1000001"); });
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Result(), 1);
  EXPECT_TRUE(record->m_bIsHost);
  EXPECT_EQ(record->m_nState, 2u);
  EXPECT_TRUE(record->m_bPasswordRequired);
  EXPECT_EQ(record->m_nServiceType, 5u);
  EXPECT_EQ(record->m_strEmail, L"host@acme.example");
  EXPECT_EQ(record->m_strRequestUrl, SiteServer());

  // Without the password flag the parser stops after the host test; two flags are none.
  for (const char* content : {"<ep:status>INPROGRESS</ep:status><ep:isCreator>true</ep:isCreator>",
                              "<ep:passwordReq>true</ep:passwordReq><ep:passwordReq>false</ep:passwordReq>"
                              "<ep:status>INPROGRESS</ep:status>"}) {
    SCOPED_TRACE(content);
    Script(Success(content));
    record = Answer([](CRvXMLCtrl& c, HWND h) { return c.GetSessionInfo(h, L"42"); });
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Result(), 1);
    EXPECT_EQ(record->m_nState, 0u);
    EXPECT_FALSE(record->m_bPasswordRequired);
    EXPECT_TRUE(record->m_strRequestUrl.empty());
  }
  EXPECT_TRUE(reinterpret_cast<CXMLParam*>(m_window.Messages()[1].lParam)->m_bIsHost);
}

// The client moves to another host and user while the request is under way (the site holds the
// reply back): the reply is read against the host and the user that the request was sent with.
TEST_F(XmlReplyParsersTest, MeetingByKeyIsReadForTheHostAndUserItWasSentWith) {
  ASSERT_TRUE(ScriptReply(Success("<ep:passwordReq>false</ep:passwordReq>"
                                  "<ep:host><ep:tavroId>alice</ep:tavroId></ep:host>"),
                          -1, 500));
  const size_t before = m_window.Count(WM_XMLRESPONSE);
  ASSERT_TRUE(m_client.GetMeetByMeetingKey(m_window.Get(), L"1000001"));
  m_client.m_strServer = L"elsewhere.example";
  m_client.m_strUserId = L"bob";
  ASSERT_TRUE(m_client.IsSiteInfoValid());  // as the next request's site test does
  CXMLParam* record = NextAnswer(before);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Result(), 1);
  EXPECT_EQ(record->m_strRequestUrl, SiteServer());
  EXPECT_TRUE(record->m_bIsHost);
}

TEST_F(XmlReplyParsersTest, WholeRepliesAndTheUserWithATicket) {
  // The site, the user and the meeting type; the user and the card.
  const std::string three =
      SuccessOfEach({"<ns1:siteInstance/>", "<use:firstName>Bob</use:firstName>", "<x/>"});
  Script(three);
  CXMLParam* record = Answer([](CRvXMLCtrl& c, HWND h) { return c.GetAudioMeeting(h, L"bob", L"x", L"y"); });
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Result(), 1);
  EXPECT_EQ(Narrow(record->m_strBrandName), three);
  const std::string two = SuccessOfEach({"<use:firstName>Bob</use:firstName>", "<use:card>c</use:card>"});
  Script(two);
  record = Answer([](CRvXMLCtrl& c, HWND h) { return c.GuestGetUser(h, L"bob", L"80"); });
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Result(), 1);
  EXPECT_EQ(Narrow(record->m_strRawReply), two);

  Script(
      SuccessOfEach({"<use:firstName>Bob</use:firstName><use:lastName>Stone</use:lastName>"
                     "<use:email>bob@acme.example</use:email><use:userId>77</use:userId>"
                     "<use:active>DEACTIVATED</use:active><use:learnHall>true</use:learnHall>"
                     "<use:tradeHall>TRUE</use:tradeHall>",
                     "<ep:serviceType>GatherHall</ep:serviceType>", "<use:ticket>LT-9</use:ticket>"}));
  record = Answer([](CRvXMLCtrl& c, HWND h) { return c.GetUserAndTicket(h, L"bob"); });
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Result(), 1);
  EXPECT_EQ(record->m_nServiceType, 1u);
  EXPECT_EQ(record->m_strLoginTicket, L"LT-9");
  EXPECT_EQ(record->m_strFirstName, L"Bob");
  EXPECT_EQ(record->m_strLastName, L"Stone");
  EXPECT_EQ(record->m_strEmail, L"bob@acme.example");
  EXPECT_EQ(record->m_nUserId, 77);
  EXPECT_EQ(record->m_nState, 2u);
  EXPECT_EQ(record->m_nServicePrivileges, 2u | 8u);
  EXPECT_EQ(record->m_nLanguageId, 1);
}

TEST_F(XmlReplyParsersTest, MeetingListKeepsWhatMayBeJoined) {
  const std::string unlisted = "<ep:listStatus>UNLISTED</ep:listStatus>";
  const std::string list =
      Session("1", "Plan", "<ep:status>INPROGRESS</ep:status>") + Session("", "No key") +
      Session("2", "Audio", "<ep:isAudioOnly>true</ep:isAudioOnly>") +
      Session("3", "Audio live",
              "<ep:isAudioOnly>true</ep:isAudioOnly><ep:audioStatus>INPROGRESS</ep:audioStatus>") +
      "<ep:session><ep:sessionKey>4</ep:sessionKey><ep:confName>Hidden</ep:confName>" + unlisted +
      "</ep:session>";
  const SYSTEMTIME from = {2026, 3, 0, 7, 0, 0, 0, 0};
  const auto load = [&](CRvXMLCtrl& c, HWND h) { return c.LoadMeets(h, &from, nullptr, 10, FALSE); };

  Script(Success(list));
  ASSERT_NE(Answer(load), nullptr);
  EXPECT_EQ(Result(), 1);
  std::vector<std::wstring> keys;
  for (const auto& meeting : m_client.m_arrMeets) keys.push_back(meeting->m_strSessionKey);
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"1", L"3", L"4"}));
  const MeetingInfo* first = m_client.GetMeetingInfo(L"1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_nStatus, 2);
  EXPECT_EQ(first->m_nQueryMask, 1);
  EXPECT_EQ(first->m_stStart.wHour, 9);
  EXPECT_EQ(first->m_stStart.wMinute, 5);
  EXPECT_EQ(first->m_nTimeZoneId, 20);
  EXPECT_EQ(m_client.GetMeetingInfo(L"4")->m_nListStatus, 2);

  // A site that forbids unlisted meetings: the hidden one goes; a new request empties the list first.
  Script(Success(list + "<ns1:siteInstance><ns1:morvane><ns1:snaplet><ns1:allowJoinUnlistMeeting>false"
                        "</ns1:allowJoinUnlistMeeting></ns1:snaplet></ns1:morvane></ns1:siteInstance>"));
  ASSERT_NE(Answer(load), nullptr);
  EXPECT_EQ(m_client.m_arrMeets.size(), 2u);
  EXPECT_EQ(m_client.GetMeetingInfo(L"4"), nullptr);
}

// The meetings of a two-query list's last body came from the host's query; a list of one query
// has none of those, also after a two-query list that failed.
TEST_F(XmlReplyParsersTest, OnlyTwoQueryListsMarkTheHostsMeetings) {
  const std::string failure = std::string("<serv:message") + kNamespaces +
                              "><serv:header><serv:response><serv:result>FAILURE</serv:result>"
                              "<serv:exceptionID>030005</serv:exceptionID></serv:response></serv:header>"
                              "</serv:message>";
  const SYSTEMTIME from = {2026, 3, 0, 7, 0, 0, 0, 0};
  const auto twoQueries = [&](CRvXMLCtrl& c, HWND h) { return c.LoadMeets(h, &from, nullptr, 10, TRUE); };
  struct Step {
    const char* name;
    std::string reply;
    std::function<BOOL(CRvXMLCtrl&, HWND)> send;
    int result;
    std::vector<std::pair<const wchar_t*, bool>> fromHostQuery;  // session key, expected mark
  };
  const Step steps[] = {
      {"two queries",
       SuccessOfEach({Session("5", "Invited"), Session("6", "Hosted")}),
       twoQueries,
       1,
       {{L"5", false}, {L"6", true}}},
      {"two queries by e-mail",
       SuccessOfEach({Session("7", "Invited"), Session("8", "Hosted")}),
       [](CRvXMLCtrl& c, HWND h) {
         return c.SearchMeetByEmail(h, L"bob@acme.example", L"03/07/2026 00:00:00", L"");
       },
       1,
       {{L"7", false}, {L"8", true}}},
      {"two queries that fail", failure, twoQueries, 0, {}},
      {"then one query",
       Success(Session("9", "Own")),
       [&](CRvXMLCtrl& c, HWND h) { return c.LoadMeets(h, &from, nullptr, 10, FALSE); },
       1,
       {{L"9", false}}},
      {"two queries that fail again", failure, twoQueries, 0, {}},
      {"then the summary of one list",
       Success(Session("10", "Summary")),
       [&](CRvXMLCtrl& c, HWND h) { return c.LoadMeetsSummary(h, &from, nullptr, 2); },
       1,
       {{L"10", false}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Script(step.reply);
    ASSERT_NE(Answer(step.send), nullptr);
    EXPECT_EQ(Result(), step.result);
    ASSERT_EQ(m_client.m_arrMeets.size(), step.fromHostQuery.size());
    for (const auto& [key, bFromHost] : step.fromHostQuery) {
      const MeetingInfo* meeting = m_client.GetMeetingInfo(key);
      ASSERT_NE(meeting, nullptr);
      EXPECT_EQ(meeting->m_bFromHostQuery != FALSE, bFromHost) << Narrow(key);
    }
  }
}

TEST_F(XmlReplyParsersTest, SingleMeeting) {
  Script(
      Success("<ep:status>INPROGRESS</ep:status><ep:sessionkey>88</ep:sessionkey>"
              "<ep:metaData><ep:confName>Review</ep:confName><ep:sessionType>9</ep:sessionType>"
              "<ep:serviceType>TradeHall</ep:serviceType></ep:metaData>"
              "<ep:accessControl><ep:listStatus>PUBLIC</ep:listStatus><ep:passwordReq>true</ep:passwordReq>"
              "</ep:accessControl><ep:host><ep:firstName>Ann</ep:firstName><ep:lastName>Lee</ep:lastName>"
              "</ep:host><ep:schedule><ep:openTimeInSec>179</ep:openTimeInSec><ep:duration>45</ep:duration>"
              "<ep:timeZoneID>4</ep:timeZoneID></ep:schedule>"));
  ASSERT_NE(Answer([](CRvXMLCtrl& c, HWND h) { return c.SearchMeetByKey(h, L"88"); }), nullptr);
  EXPECT_EQ(Result(), 1);
  const MeetingInfo* meeting = m_client.GetMeetingInfo(L"88");
  ASSERT_NE(meeting, nullptr);
  EXPECT_EQ(meeting->m_nStatus, 2);
  EXPECT_EQ(meeting->m_strConfName, L"Review");
  EXPECT_EQ(meeting->m_nSessionType, 9);
  EXPECT_EQ(meeting->m_nServiceType, 4);
  EXPECT_TRUE(meeting->m_bPasswordReq);
  EXPECT_EQ(meeting->m_strHostName, L"Ann Lee");
  EXPECT_EQ(meeting->m_nOpenTime, 2);
  EXPECT_EQ(meeting->m_nDuration, 45);
  EXPECT_EQ(meeting->m_nTimeZoneId, 4);
  EXPECT_EQ(meeting->m_nQueryMask, 0);
  EXPECT_EQ(meeting->m_stStart.wYear, 0);
}

class CLookupRecord : public CXMLParam {
 public:
  ~CLookupRecord() override = default;
};

// The lookup service is not on loopback, so its reply is given to the parser as it would come.
TEST_F(XmlReplyParsersTest, SessionAggregateOfTheLookupService) {
  auto* record = new CLookupRecord;
  record->AddRef();
  record->m_nPacketType = static_cast<int>(CRvXMLCtrl::kSessionInfoLookup);
  const std::string reply =
      std::string(R"(<?xml version="1.0" encoding="UTF-8"?><serv:message)") + kNamespaces +
      R"( xmlns:sess="http://www.tavro.example/schemas/2009/05/service/session">)"
      "<serv:header><serv:response><serv:result>SUCCESS</serv:result></serv:response>"
      "</serv:header><serv:body><serv:bodyContent><sess:status>INPROGRESS</sess:status>"
      "<sess:passwordReq>true</sess:passwordReq><sess:serviceType>TradeHall</sess:serviceType>"
      "<sess:siteName>beta</sess:siteName><sess:serverName>beta.example</sess:serverName>"
      "</serv:bodyContent></serv:body></serv:message>";
  EXPECT_EQ(m_client._ParseResp(Wide(reply), record), 1);
  EXPECT_EQ(record->m_nState, 2u);
  EXPECT_TRUE(record->m_bPasswordRequired);
  EXPECT_EQ(record->m_nServiceType, 4u);
  EXPECT_EQ(record->m_strSize, L"beta");
  EXPECT_EQ(record->m_strRequestUrl, L"beta.example");
  record->Release();
}

// Replies that are no successful service message: result 0, nothing stored.
TEST_F(XmlReplyParsersTest, BrokenRepliesFailWithoutTouchingTheRecord) {
  const std::string good = Success(Session("1", "Plan") +
                                   "<use:firstName>Bob</use:firstName>"
                                   "<ns1:metaData><ns1:siteName>x</ns1:siteName></ns1:metaData>"
                                   "<ep:passwordReq>true</ep:passwordReq><ep:sessionkey>1</ep:sessionkey>");
  struct Reply {
    const char* name;
    std::string body;
    int cutAfterBytes;
  };
  const std::string twoResults =
      std::string("<serv:message") + kNamespaces +
      "><serv:header><serv:response><serv:result>SUCCESS</serv:result></serv:response>"
      "<serv:response><serv:result>SUCCESS</serv:result></serv:response></serv:header>"
      "<serv:body><serv:bodyContent>" +
      Session("1", "Plan") + "</serv:bodyContent></serv:body></serv:message>";
  const Reply replies[] = {
      {"empty", "", -1},
      {"cut off", good, static_cast<int>(good.size() / 2)},
      {"a web page", "<html><body>SUCCESS</body></html>", -1},
      {"not XML but saying SUCCESS", "SUCCESS <serv:result>SUCCESS", -1},
      {"no result", std::string("<serv:message") + kNamespaces + "><serv:body/></serv:message>", -1},
      {"two results", twoResults, -1},
      {"a failure",
       std::string("<serv:message") + kNamespaces +
           "><serv:header><serv:response><serv:result>FAILURE</serv:result>"
           "<serv:exceptionID>030005</serv:exceptionID></serv:response></serv:header></serv:message>",
       -1},
  };
  struct Call {
    const char* name;
    std::function<BOOL(CRvXMLCtrl&, HWND)> send;
    std::function<bool(const CXMLParam&, const CRvXMLCtrl&)> untouched;
  };
  const Call calls[] = {
      {"site", [](CRvXMLCtrl& c, HWND h) { return c.GetSiteInfo(h, nullptr); },
       [](const CXMLParam& r, const CRvXMLCtrl&) { return r.m_strSiteName.empty(); }},
      {"user", [](CRvXMLCtrl& c, HWND h) { return c.CheckUser(h, L"bob", nullptr); },
       [](const CXMLParam& r, const CRvXMLCtrl&) { return r.m_strFirstName.empty(); }},
      {"meeting by key", [](CRvXMLCtrl& c, HWND h) { return c.GetMeetByMeetingKey(h, L"1"); },
       [](const CXMLParam& r, const CRvXMLCtrl&) { return !r.m_bPasswordRequired; }},
      {"meeting list", [](CRvXMLCtrl& c, HWND h) { return c.LoadMeets(h, nullptr, nullptr, 10, FALSE); },
       [](const CXMLParam&, const CRvXMLCtrl& c) { return c.m_arrMeets.empty(); }},
      {"single meeting", [](CRvXMLCtrl& c, HWND h) { return c.SearchMeetByKey(h, L"1"); },
       [](const CXMLParam&, const CRvXMLCtrl& c) { return c.m_arrMeets.empty(); }},
  };
  for (const Reply& reply : replies) {
    for (const Call& call : calls) {
      SCOPED_TRACE(std::string(reply.name) + " to the " + call.name);
      Script(reply.body, reply.cutAfterBytes);
      CXMLParam* record = Answer(call.send);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(Result(), 0);
      EXPECT_TRUE(call.untouched(*record, m_client));
    }
  }
}

}  // namespace
}  // namespace kx::test
