// The URL interface's request catalogue on the wire: each builder's request as the test site
// received it, and the answer that reaches the window that asked.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "site_client_support.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/url/rv_url_ctrl.h"

namespace kx::test {
namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";

class UrlCatalogWireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SupportOAuth");
    ResetSite();
    m_client.m_strServer = SiteServer();
    m_client.m_strSiteName = L"acme";
    m_client.m_strUserId = L"bob smith";
    m_client.m_strPassword = L"p&w";
    m_client.m_strSessionTicket = L"s&k";
    m_client.m_hParent = m_window.Get();
  }
  void TearDown() override {
    for (const CResultWindow::Message& m : m_window.Messages()) {
      if (m.message == WM_URLRESPONSE && m.lParam) reinterpret_cast<CURLParam*>(m.lParam)->Release();
    }
  }
  // The record of the next answer; NULL when none came or it carried none.
  CURLParam* NextAnswer() {
    if (!m_window.WaitFor(WM_URLRESPONSE, ++m_nAnswers)) return nullptr;
    return reinterpret_cast<CURLParam*>(m_window.Messages().back().lParam);
  }

  CResultWindow m_window;
  CRvURLCtrl m_client;
  size_t m_nAnswers = 0;
};

std::string Bi() { return Narrow(CRvURLCtrl::GetBrowserInfoParam()); }
std::string Ob(const char* os) {
  return CRvURLCtrl::IsNativeX64() && std::string(os) != "win2003" ? "64" : "32";
}

TEST_F(UrlCatalogWireTest, EveryQueryArrivesInItsWireForm) {
  struct Case {
    const char* name;
    std::function<BOOL(CRvURLCtrl&, HWND)> call;
    const char* method;
    std::wstring path;
    std::string urlOrBody;  // the request line for a GET, the body for a POST
    int nUrlType;
  };
  MeetingOptions options;
  options.m_strTopic = L"Q3 review";
  options.m_strPassword = L"top&secret";
  options.m_nTopicFlag = 1;
  options.m_nPasswordFlag = 1;
  const std::wstring server = SiteServer();
  const std::string siteUrl = Narrow(SiteOrigin()) + "/acme";
  const Case cases[] = {
      {"site name", [&](CRvURLCtrl& c, HWND) { return c.GetSiteName(server.c_str()); }, "GET",
       L"/dispatcher/getSiteName.php", "/dispatcher/getSiteName.php", 105},
      {"remote-access list with a ticket",
       [](CRvURLCtrl& c, HWND) {
         std::wstring ticket = L"t k";
         const BOOL ok = c.DisplayAllComputersByRX(ticket);
         return ok && ticket.empty();
       },
       "POST", L"/acme/r.php", "AT=RL&QID=bob+smith&isUTF8=1&SK=t+k&XML=1", 9},
      {"end meeting: a key that would add a parameter is escaped",
       [](CRvURLCtrl& c, HWND) { return c.EndMeeting(L"123&QID=eve"); }, "POST", L"/acme/w.php",
       "AT=KM&MK=123%26QID%3Deve&SK=s%26k&QID=bob+smith&isUTF8=1", 14},
      {"account", [](CRvURLCtrl& c, HWND) { return c.GetJID(); }, "POST", L"/acme/ipphone.php",
       "AT=GetChirpaAccount&UN=bob+smith&PW=p%26w&isUTF8=1", 16},
      {"feature configuration",
       [&](CRvURLCtrl& c, HWND h) { return c.GetKXFeatureConfig(h, server.c_str(), L"acme", L"41.2", 1033); },
       "POST", L"/acme/featureconfig.php", "AT=GC&TYPE=KX&LN=1033&clientversion=41.2", 11},
      {"version file",
       [&](CRvURLCtrl& c, HWND h) {
         return c.GetKXVersionFile(h, (SiteOrigin() + L"/acme/version.xml?v=2").c_str());
       },
       "GET", L"/acme/version.xml", "/acme/version.xml?v=2", 6},
      {"session ticket", [](CRvURLCtrl& c, HWND) { return c.GetSessionTicket(L"bob", L"pa ss"); }, "POST",
       L"/acme/user.php", "AT=Login&UN=bob&PWPW=pa+ss&isUTF8=1", 17},
      {"invitation link",
       [&](CRvURLCtrl& c, HWND) { return c.InviteBySMS((SiteOrigin() + L"/acme/sms.php?to=1").c_str()); },
       "GET", L"/acme/sms.php", "/acme/sms.php?to=1", 10},
      {"join ticket by meeting key",
       [](CRvURLCtrl& c, HWND) {
         return c.SNJoin(L"555", L"a@b.c", L"Ann", L"a&b", 0, nullptr, FALSE, TRUE);
       },
       "POST", L"/acme/surl.php", "AT=JoinMeetingTicket&QID=bob+smith&MK=555&MPW=a%26b&SK=s%26k", 101},
      {"join by meeting key with a password",
       [](CRvURLCtrl& c, HWND) {
         return c.SNJoin(L"555", L"a@b.c", L"Ann", L"a&b", 0, nullptr, FALSE, FALSE);
       },
       "POST", L"/acme/nobrowser.php",
       "AT=JM&QUN=bob+smith&MK=555&SK=s%26k&EM=a%40b%2ec&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1"
       "&correlationId=&BI=" +
           Bi() + "&PPW=a%26b",
       19},
      {"scheduled join by MTID",
       [](CRvURLCtrl& c, HWND) { return c.SNJoin(L"M1", L"", L"Ann", nullptr, L"c-1", TRUE); }, "POST",
       L"/acme/nobrowser.php",
       "AT=JM&QUN=bob+smith&MTID=M1&SK=s%26k&EM=&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1&correlationId=c-1&"
       "BI=" +
           Bi(),
       106},
      {"join by room", [](CRvURLCtrl& c, HWND) { return c.SNJoin(L"r 1", L"", L"Ann", L"c-2", FALSE); },
       "POST", L"/acme/nobrowser.php",
       "AT=JM&QUN=bob+smith&ROOMID=r+1&SK=s%26k&EM=&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1&correlationId=c-"
       "2&BI=" +
           Bi(),
       19},
      {"guest join of a room",
       [&](CRvURLCtrl& c, HWND) {
         return c.SNJoin((SiteOrigin() + L"/acme").c_str(), L"Ann Lee", L"R2", L"a@b.c", L"c-3");
       },
       "POST", L"/acme/nobrowser.php",
       "AT=JM&DN=Ann+Lee&ROOMID=R2&EM=a%40b%2ec&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1&correlationId=c-3&"
       "BI=" +
           Bi(),
       19},
      {"scheduled meeting parameters",
       [](CRvURLCtrl& c, HWND) {
         return c.GetScheduledParam(L"777", L"", L"", L"", 0, nullptr, FALSE, TRUE);
       },
       "POST", L"/acme/surl.php", "AT=JoinMeetingTicket&QID=bob+smith&MK=777&SK=s%26k", 106},
      {"instant start with callback and options",
       [&](CRvURLCtrl& c, HWND) { return c.KXStart(42, 13, L"win10", L"c-4", &options, L"+1 555"); }, "POST",
       L"/acme/kx.php",
       "AT=HO&QID=42&SK=s%26k&IT=13&OS=win10&BI=" + Bi() + "&isUTF8=1&SF=1&OB=" + Ob("win10") +
           "&PageletVer=2.0&correlationId=c-4&CallbackNumber=%2b1+555&MTOPIC=Q3+review&MPW=top%26secret",
       7},
      {"scheduled start, attendee without callback",
       [](CRvURLCtrl& c, HWND) { return c.KXStartScheduled(L"888", 42, 13, L"win2003", L"", 7, L"c-5"); },
       "POST", L"/acme/kx.php",
       "AT=HO&QID=42&SK=s%26k&MK=888&IT=13&OS=win2003&BI=" + Bi() +
           "&isUTF8=1&SF=1&OB=32&PageletVer=2.0&correlationId=c-5&MHAtteID=7",
       106},
      {"prepared room", [](CRvURLCtrl& c, HWND) { return c.KXPrepareHVN(42, 2, L"win10", L"c-6", nullptr); },
       "POST", L"/acme/kx.php",
       "AT=HO&QID=42&SK=s%26k&IT=2&OS=win10&BI=" + Bi() + "&isUTF8=1&SF=1&OB=" + Ob("win10") +
           "&PageletVer=2.0&correlationId=c-6",
       102},
      {"warm-up", [](CRvURLCtrl& c, HWND) { return c.WarmUpAndDownload(L"en-US"); }, "POST",
       L"/tvomjs/warmupanddownload", "siteurl=acme&action=update&it=2&serviceType=1&languageId=en-US", 102},
      {"warm-up for another site",
       [&](CRvURLCtrl& c, HWND) {
         return c.WarmUpAndDownloadForSite((SiteOrigin() + L"/beta").c_str(), L"de");
       },
       "POST", L"/tvomjs/warmupanddownload", "siteurl=beta&action=update&it=2&serviceType=1&languageId=de",
       104},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSite();
    ASSERT_TRUE(c.call(m_client, m_window.Get()));
    CURLParam* pRecord = NextAnswer();
    if (c.nUrlType == 101) {
      // A join ticket goes on to the join step: an empty answer, then the login-ticket request
      // of the join with its own answer.
      EXPECT_EQ(pRecord, nullptr);
      EXPECT_EQ(m_window.Messages().back().wParam, 0u);
      NextAnswer();
      EXPECT_EQ(HIWORD(m_window.Messages().back().wParam), 1);
      EXPECT_EQ(SiteRequests(L"/TVOService/XMLService").size(), 1u);
    } else {
      ASSERT_NE(pRecord, nullptr);
      EXPECT_EQ(HIWORD(m_window.Messages().back().wParam), c.nUrlType);
    }
    const Json::Value requests = SiteRequests(c.path);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"].asString(), c.method);
    EXPECT_EQ(std::string(c.method) == "GET" ? requests[0]["url"].asString() : requests[0]["body"].asString(),
              c.urlOrBody);
  }
}

TEST_F(UrlCatalogWireTest, LoginQueryKeepsTheSiteForTheDefaultSettings) {
  ASSERT_TRUE(m_client.GetQLLogin(m_window.Get(), SiteServer().c_str(), L"acme", L"ann b", L"41&2"));
  ASSERT_NE(NextAnswer(), nullptr);
  EXPECT_EQ(m_client.m_strDefaultSiteUrl, SiteOrigin() + L"/acme");
  EXPECT_EQ(m_client.m_strDefaultUserId, L"ann b");
  const Json::Value requests = SiteRequests(L"/acme/outlook.php");
  ASSERT_EQ(requests.size(), 1u);
  const std::string body = requests[0]["body"].asString();
  EXPECT_EQ(
      body.rfind("AT=LI&VER=T21&NeedCheckPassword=1&AUAll=1&KX=1&WithMPS=1&TSP=1&isUTF8=1&SupportAES=1&Rnd=",
                 0),
      0u)
      << body;
  EXPECT_NE(body.find("&QID=ann+b&SK=s%26k&clientversion=41%262"), std::string::npos) << body;
}

TEST_F(UrlCatalogWireTest, JoinTokenBodyIsEscapedJsonInItsLayout) {
  ASSERT_TRUE(m_client.GetKXJoinToken(SiteServer().c_str(), L"acme", L"Ann \"A\"", L"a@b.c", L"en_US", L"555",
                                      nullptr, L"M9", nullptr));
  ASSERT_NE(NextAnswer(), nullptr);
  EXPECT_EQ(HIWORD(m_window.Messages().back().wParam), 107);
  const Json::Value requests = SiteRequests(L"/tvoappapi/v1/meetings/joinToken");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["url"].asString(), "/tvoappapi/v1/meetings/joinToken?siteurl=acme");
  EXPECT_EQ(requests[0]["headers"]["content-type"].asString(), "application/json");
  const std::string gap(12, ' ');
  EXPECT_EQ(requests[0]["body"].asString(), "{" + gap + R"("displayName" : "Ann \"A\"",)" + gap +
                                                R"("email" : "a@b.c",)" + gap + R"("locale" : "en_US",)" +
                                                gap + R"("mtid" : "M9")" + std::string(8, ' ') + "}");
  Json::Value parsed;
  EXPECT_TRUE(Json::Reader().parse(requests[0]["body"].asString(), parsed));
  EXPECT_EQ(parsed["displayName"].asString(), "Ann \"A\"");
}

TEST_F(UrlCatalogWireTest, WholeReplyIsKeptForAccountAndSessionTicketEvenWhenNotXml) {
  ASSERT_TRUE(AddSiteScript(
      R"({"match": {"path": "/acme/ipphone.php"}, "reply": {"status": 200, "body": "jid<42"}})"));
  ASSERT_TRUE(AddSiteScript(
      R"({"match": {"path": "/acme/user.php"}, "reply": {"status": 200, "body": "TICKET-1"}})"));
  ASSERT_TRUE(m_client.GetJID());
  CURLParam* pJid = NextAnswer();
  ASSERT_NE(pJid, nullptr);
  EXPECT_EQ(LOWORD(m_window.Messages().back().wParam), 1);
  EXPECT_EQ(pJid->m_strJID, L"jid<42");
  ASSERT_TRUE(m_client.GetSessionTicket(L"bob", L"pw"));
  CURLParam* pTicket = NextAnswer();
  ASSERT_NE(pTicket, nullptr);
  EXPECT_EQ(LOWORD(m_window.Messages().back().wParam), 1);
  EXPECT_EQ(pTicket->m_strSessionTicket, L"TICKET-1");
}

TEST_F(UrlCatalogWireTest, JoinRepliesGiveFailureForEmptyCutAndWrongShapes) {
  struct Case {
    const char* name;
    const char* script;
    WORD outcome;
  };
  const Case cases[] = {
      {"success", R"("reply": {"status": 200, "body": "<r><Status>SUCCESS</Status></r>"})", 1},
      {"empty", R"("reply": {"status": 200, "body": ""})", 0},
      {"cut off",
       R"("reply": {"status": 200, "body": "<r><Status>SUCCESS</Status></r>"}, "cutAfterBytes": 8)", 0},
      {"wrong shape",
       R"("reply": {"status": 200, "body": "<r><Status><x/></Status><MsgCode>12</MsgCode></r>"})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSite();
    ASSERT_TRUE(
        AddSiteScript(std::string(R"({"match": {"path": "/acme/nobrowser.php"}, )") + c.script + "}"));
    ASSERT_TRUE(m_client.SNJoin(L"R1", L"", L"", L"c", FALSE));
    ASSERT_NE(NextAnswer(), nullptr);
    EXPECT_EQ(LOWORD(m_window.Messages().back().wParam), c.outcome);
  }
}

TEST_F(UrlCatalogWireTest, SecondLoginTicketRequestIsRefusedWhileOneRuns) {
  ASSERT_TRUE(AddSiteScript(R"({"match": {"path": "/TVOService/XMLService"}, "delayMs": 500})"));
  ASSERT_TRUE(m_client.GetTicket());
  EXPECT_FALSE(m_client.SNStart(5));
  EXPECT_EQ(m_client.RunningCount(), 1u);
  CURLParam* pRecord = NextAnswer();
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(HIWORD(m_window.Messages().back().wParam), 4);
  EXPECT_EQ(SiteRequests(L"/TVOService/XMLService").size(), 1u);
}

}  // namespace
}  // namespace kx::test
