// The URL interface's request catalogue on the wire: each builder's request as the test site
// received it, and the answer that reaches the window that asked.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "site_client_support.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

// Calls the request builders of one CRvURLCtrl and compares what the local server recorded,
// character for character, with the expected text. Results come back as WM_URLRESPONSE messages to
// m_window, with the outcome in the low word of wParam, the URL type in the high word and the
// record in lParam. Tests therefore call, wait through NextAnswer, and then read the message and
// the recorded requests. Server scripts replace the usual reply where a test needs a failure or a
// delay. Table tests share the client and the answer count across their cases, so state that a
// case changes has to be reset between them.
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";

class UrlCatalogWireTest : public ::testing::Test {
 protected:
  // Removes the SupportOAuth value before anything else, because the expected bodies here carry
  // the session ticket as SK, which requests to a site with OAuth in use leave out.
  void SetUp() override {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SupportOAuth");
    ResetSite();
    m_client.m_strServer = SiteServer();
    m_client.m_strSiteName = L"acme";
    // These values need escaping on purpose: in form bodies the space becomes a plus sign, giving
    // bob+smith, and the ampersands become %26, giving p%26w and s%26k.
    m_client.m_strUserId = L"bob smith";
    m_client.m_strPassword = L"p&w";
    m_client.m_strSessionTicket = L"s&k";
    m_client.m_hParent = m_window.Get();
  }
  void TearDown() override {
    // One Release for each record that reached the window. Records returned by NextAnswer stay
    // usable until this point, and releasing one in a test would count it twice.
    for (const CResultWindow::Message& m : m_window.Messages()) {
      if (m.message == WM_URLRESPONSE && m.lParam) reinterpret_cast<CURLParam*>(m.lParam)->Release();
    }
  }
  // The record of the next answer; NULL when none came or it carried none.
  CURLParam* NextAnswer() {
    // The count goes up before the wait, so it names the answer now expected. It covers the whole
    // test, not one table case, because the window keeps its earlier messages.
    if (!m_window.WaitFor(WM_URLRESPONSE, ++m_nAnswers)) return nullptr;
    return reinterpret_cast<CURLParam*>(m_window.Messages().back().lParam);
  }

  CResultWindow m_window;
  CRvURLCtrl m_client;
  size_t m_nAnswers = 0;
};

// Depends on the machine, so the expected bodies fetch it from the client; the tests check where
// BI stands, not what it says.
std::string Bi() { return Narrow(CRvURLCtrl::GetBrowserInfoParam()); }
// The expected OB value is 64 on native x64 Windows, except for the system name win2003, which
// gives 32 on every machine.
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
    // Compared with the high word of the answer's wParam. It tells apart requests with the same
    // path: kx.php appears here with 7, 8, 102 and 106.
    int nUrlType;
  };
  // With both flags at 1, topic and password are expected at the end of an instant start as
  // MTOPIC=Q3+review and MPW=top%26secret.
  MeetingOptions options;
  options.m_strTopic = L"Q3 review";
  options.m_strPassword = L"top&secret";
  options.m_nTopicFlag = 1;
  options.m_nPasswordFlag = 1;
  const std::wstring server = SiteServer();
  const std::string siteUrl = Narrow(SiteOrigin()) + "/acme";
  // The comparison is exact, so parameter order and the case of escape digits count. Both cases
  // occur: an email gives a%40b%2ec with a lower-case e, while a meeting key 123&QID=eve gives
  // 123%26QID%3Deve with an upper-case D. Spaces differ as well: the user id has bob+smith, but
  // the system name "win 10" gives win%2010. Changing the escaping of one field to match another
  // breaks its row.
  const Case cases[] = {
      {"site name", [&](CRvURLCtrl& c, HWND) { return c.GetSiteName(server.c_str()); }, "GET",
       L"/dispatcher/getSiteName.php", "/dispatcher/getSiteName.php", 105},
      {"remote-access list with a ticket",
       [](CRvURLCtrl& c, HWND) {
         // A ticket passed in is sent as SK in place of the client's own session ticket, here t+k.
         std::wstring ticket = L"t k";
         const BOOL ok = c.DisplayAllComputersByRX(ticket);
         // The call empties the caller's string once it has used the ticket, and the case fails if
         // any of it is left.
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
         // The query string belongs to the expected request line, so it has to pass through
         // unchanged.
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
         // The last argument chooses the route. TRUE asks surl.php for a join ticket, with the
         // password as MPW; FALSE in the next case posts the join itself to nobrowser.php, with
         // the password as PPW at the very end.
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
         // This overload takes the site's URL and a display name. Its body has DN where a
         // signed-in join has QUN, and it carries no SK.
         return c.SNJoin((SiteOrigin() + L"/acme").c_str(), L"Ann Lee", L"R2", L"a@b.c", L"c-3");
       },
       "POST", L"/acme/nobrowser.php",
       "AT=JM&DN=Ann+Lee&ROOMID=R2&EM=a%40b%2ec&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1&correlationId=c-3&"
       "BI=" +
           Bi(),
       19},
      {"scheduled meeting parameters",
       [](CRvURLCtrl& c, HWND) {
         // Asks for the same kind of ticket as the 101 case, but under type 106, which ends with
         // this one answer. The empty password leaves MPW out of the body altogether.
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
      {"remote-access list, alternate form: the session ticket as SK",
       [](CRvURLCtrl& c, HWND) {
         // Set without being put back, because the loop clears both form flags before each case.
         c.m_bAltForm = TRUE;
         // With an empty ticket argument the flags decide what identifies the user. The alternate
         // form sends the session ticket as SK, the encoded-password form sends it as PWPW with
         // PWflag=0, and with neither flag an empty QPW goes with PWflag=0.
         std::wstring none;
         return c.DisplayAllComputersByRX(none);
       },
       "POST", L"/acme/r.php", "AT=RL&QID=bob+smith&isUTF8=1&SK=s%26k&XML=1", 9},
      {"remote-access list with the encoded password",
       [](CRvURLCtrl& c, HWND) {
         c.m_bEncodePassword = TRUE;
         std::wstring none;
         return c.DisplayAllComputersByRX(none);
       },
       "POST", L"/acme/r.php", "AT=RL&QID=bob+smith&PWPW=s%26k&PWflag=0&isUTF8=1&XML=1", 9},
      {"remote-access list with an empty password",
       [](CRvURLCtrl& c, HWND) {
         std::wstring none;
         return c.DisplayAllComputersByRX(none);
       },
       "POST", L"/acme/r.php", "AT=RL&QID=bob+smith&QPW=&PWflag=0&isUTF8=1&XML=1", 9},
      {"join by meeting key: a key that would add a parameter is escaped",
       [](CRvURLCtrl& c, HWND) {
         // If the key went out as given, the server would read a second QUN naming another user.
         // Escaped, the whole text stays the value of MK: 555%26QUN%3Deve.
         return c.SNJoin(L"555&QUN=eve", L"a@b.c", L"Ann", nullptr, 0, nullptr, FALSE, FALSE);
       },
       "POST", L"/acme/nobrowser.php",
       "AT=JM&QUN=bob+smith&MK=555%26QUN%3Deve&SK=s%26k&EM=a%40b%2ec&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1"
       "&correlationId=&BI=" +
           Bi(),
       19},
      {"scheduled join by meeting key",
       [](CRvURLCtrl& c, HWND) {
         // With FALSE at the end this posts the same body as SNJoin by meeting key; what differs
         // is the URL type, 106 instead of 19.
         return c.GetScheduledParam(L"777", L"a@b.c", L"Ann", L"a&b", 0, nullptr, FALSE, FALSE);
       },
       "POST", L"/acme/nobrowser.php",
       "AT=JM&QUN=bob+smith&MK=777&SK=s%26k&EM=a%40b%2ec&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1"
       "&correlationId=&BI=" +
           Bi() + "&PPW=a%26b",
       106},
      {"join by MTID with a password and a correlation id that would add a parameter",
       [](CRvURLCtrl& c, HWND) { return c.SNJoin(L"M1", L"", L"Ann", L"a&b", L"c&SK=x", FALSE); }, "POST",
       L"/acme/nobrowser.php",
       "AT=JM&QUN=bob+smith&MTID=M1&SK=s%26k&EM=&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1"
       "&correlationId=c%26SK%3Dx&BI=" +
           Bi() + "&PPW=a%26b",
       19},
      {"guest join: a name and a room that would add parameters",
       [&](CRvURLCtrl& c, HWND) {
         // One request shows both escapers: the equals sign becomes %3d in the name and %3D in the
         // room.
         return c.SNJoin((SiteOrigin() + L"/acme").c_str(), L"Ann&QUN=eve", L"R2&X=1", L"a@b.c", L"c");
       },
       "POST", L"/acme/nobrowser.php",
       "AT=JM&DN=Ann%26QUN%3deve&ROOMID=R2%26X%3D1&EM=a%40b%2ec&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1"
       "&correlationId=c&BI=" +
           Bi(),
       19},
      {"instant start, alternate form, with callback and options",
       [&](CRvURLCtrl& c, HWND) {
         // In the alternate form SK moves from behind QID to behind OS, and the correlation id c-4
         // is left out though it is passed. Callback number, topic and password still follow at
         // the end.
         c.m_bAltForm = TRUE;
         return c.KXStart(42, 13, L"win10", L"c-4", &options, L"+1 555");
       },
       "POST", L"/acme/kx.php",
       "AT=HO&QID=42&IT=13&OS=win10&SK=s%26k&BI=" + Bi() + "&isUTF8=1&SF=1&OB=" + Ob("win10") +
           "&PageletVer=2.0&CallbackNumber=%2b1+555&MTOPIC=Q3+review&MPW=top%26secret",
       7},
      {"instant start without options: a callback number only for join type 13",
       [&](CRvURLCtrl& c, HWND) { return c.KXStart(42, 2, L"win 10", L"c-4", nullptr, L"+1 555"); }, "POST",
       L"/acme/kx.php",
       "AT=HO&QID=42&SK=s%26k&IT=2&OS=win%2010&BI=" + Bi() + "&isUTF8=1&SF=1&OB=" + Ob("win 10") +
           "&PageletVer=2.0&correlationId=c-4",
       7},
      {"scheduled start, alternate form: nothing appended",
       [](CRvURLCtrl& c, HWND) {
         c.m_bAltForm = TRUE;
         // The ordinary form ends with a callback number or, when that is empty, with the attendee
         // id as MHAtteID=7. In this form neither the id nor the correlation id is sent.
         return c.KXStartScheduled(L"888", 42, 13, L"win10", L"", 7, L"c-5");
       },
       "POST", L"/acme/kx.php",
       "AT=HO&QID=42&MK=888&IT=13&OS=win10&SK=s%26k&BI=" + Bi() + "&isUTF8=1&SF=1&OB=" + Ob("win10") +
           "&PageletVer=2.0",
       106},
      {"scheduled start without a correlation id, with a callback number",
       [](CRvURLCtrl& c, HWND) { return c.KXStartScheduled(L"8&8", 42, 13, L"win10", L"+1 5", 7); }, "POST",
       L"/acme/kx.php",
       "AT=HO&QID=42&SK=s%26k&MK=8%268&IT=13&OS=win10&BI=" + Bi() + "&isUTF8=1&SF=1&OB=" + Ob("win10") +
           "&PageletVer=2.0&correlationId=&CallbackNumber=%2b1+5",
       8},
      {"scheduled start given no correlation id keeps its own URL type",
       [](CRvURLCtrl& c, HWND) { return c.KXStartScheduled(L"9", 42, 2, L"win10", nullptr, 0, nullptr); },
       "POST", L"/acme/kx.php",
       "AT=HO&QID=42&SK=s%26k&MK=9&IT=2&OS=win10&BI=" + Bi() + "&isUTF8=1&SF=1&OB=" + Ob("win10") +
           "&PageletVer=2.0&correlationId=",
       106},
      {"prepared room, alternate form, with a callback number",
       [](CRvURLCtrl& c, HWND) {
         c.m_bAltForm = TRUE;
         // Join type 13 lets the callback number through in this form too, while c-6 is dropped.
         // OB is written as 32 because of win2003.
         return c.KXPrepareHVN(42, 13, L"win2003", L"c-6", L"555");
       },
       "POST", L"/acme/kx.php",
       "AT=HO&QID=42&IT=13&OS=win2003&SK=s%26k&BI=" + Bi() +
           "&isUTF8=1&SF=1&OB=32&PageletVer=2.0&CallbackNumber=555",
       102},
      {"warm-up", [](CRvURLCtrl& c, HWND) { return c.WarmUpAndDownload(L"en-US"); }, "POST",
       L"/tvomjs/warmupanddownload", "siteurl=acme&action=update&it=2&serviceType=1&languageId=en-US", 102},
      {"warm-up for another site",
       [&](CRvURLCtrl& c, HWND) {
         // The site name sent is the last part of the URL's path, beta, and not the client's own
         // acme. The type is 104, where the plain warm-up has 102.
         return c.WarmUpAndDownloadForSite((SiteOrigin() + L"/beta").c_str(), L"de");
       },
       "POST", L"/tvomjs/warmupanddownload", "siteurl=beta&action=update&it=2&serviceType=1&languageId=de",
       104},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the server's record, so the count of one request below belongs to this case alone
    // even where rows share a path.
    ResetSite();
    // Cases set these flags on the shared client, and a flag left over would switch the next case
    // to another body.
    m_client.m_bAltForm = FALSE;
    m_client.m_bEncodePassword = FALSE;
    ASSERT_TRUE(c.call(m_client, m_window.Get()));
    CURLParam* pRecord = NextAnswer();
    // Type 101 brings two answers to the window, so it needs its own branch with a second wait.
    if (c.nUrlType == 101) {
      // A join ticket goes on to the join step: an empty answer, then the login-ticket request
      // of the join with its own answer.
      EXPECT_EQ(pRecord, nullptr);
      // Zero in wParam means neither outcome nor URL type is given, and the lParam is empty as
      // well, hence the null record above.
      EXPECT_EQ(m_window.Messages().back().wParam, 0u);
      // The return value is not needed, but the call is: without it the count would lag by one and
      // the next case would take this answer for its own.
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
    // A GET is judged by its request line including the query, a POST by its body.
    EXPECT_EQ(std::string(c.method) == "GET" ? requests[0]["url"].asString() : requests[0]["body"].asString(),
              c.urlOrBody);
  }
}

TEST_F(UrlCatalogWireTest, LoginQueryKeepsTheSiteForTheDefaultSettings) {
  // The version 41&2 contains an ampersand to show that it is escaped in the body, as 41%262.
  ASSERT_TRUE(m_client.GetQLLogin(m_window.Get(), SiteServer().c_str(), L"acme", L"ann b", L"41&2"));
  ASSERT_NE(NextAnswer(), nullptr);
  // The client builds its default site from the server and site name given to the login call; the
  // user id is kept as typed, with its space, and not in the escaped form ann+b.
  EXPECT_EQ(m_client.m_strDefaultSiteUrl, SiteOrigin() + L"/acme");
  EXPECT_EQ(m_client.m_strDefaultUserId, L"ann b");
  const Json::Value requests = SiteRequests(L"/acme/outlook.php");
  ASSERT_EQ(requests.size(), 1u);
  const std::string body = requests[0]["body"].asString();
  // The text after Rnd= is not fixed by this test, so the body is checked in two pieces: this
  // prefix up to Rnd=, and further down the parameters that follow its value.
  EXPECT_EQ(
      body.rfind("AT=LI&VER=T21&NeedCheckPassword=1&AUAll=1&KX=1&WithMPS=1&TSP=1&isUTF8=1&SupportAES=1&Rnd=",
                 0),
      0u)
      << body;
  EXPECT_NE(body.find("&QID=ann+b&SK=s%26k&clientversion=41%262"), std::string::npos) << body;
}

TEST_F(UrlCatalogWireTest, JoinTokenBodyIsEscapedJsonInItsLayout) {
  // Both the meeting key 555 and the MTID M9 are given, but the expected body has just the mtid.
  // The null arguments leave no member behind.
  ASSERT_TRUE(m_client.GetKXJoinToken(SiteServer().c_str(), L"acme", L"Ann \"A\"", L"a@b.c", L"en_US", L"555",
                                      nullptr, L"M9", nullptr));
  ASSERT_NE(NextAnswer(), nullptr);
  EXPECT_EQ(HIWORD(m_window.Messages().back().wParam), 107);
  const Json::Value requests = SiteRequests(L"/tvoappapi/v1/meetings/joinToken");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["url"].asString(), "/tvoappapi/v1/meetings/joinToken?siteurl=acme");
  EXPECT_EQ(requests[0]["headers"]["content-type"].asString(), "application/json");
  // The body is compared as text, so the layout counts: twelve spaces before each member and eight
  // before the closing brace, with no line breaks.
  const std::string gap(12, ' ');
  EXPECT_EQ(requests[0]["body"].asString(), "{" + gap + R"("displayName" : "Ann \"A\"",)" + gap +
                                                R"("email" : "a@b.c",)" + gap + R"("locale" : "en_US",)" +
                                                gap + R"("mtid" : "M9")" + std::string(8, ' ') + "}");
  Json::Value parsed;
  // An exact text match would not show that the escaping is valid JSON, so the body is parsed too,
  // and the name must come back with its plain quotes.
  EXPECT_TRUE(Json::Reader().parse(requests[0]["body"].asString(), parsed));
  EXPECT_EQ(parsed["displayName"].asString(), "Ann \"A\"");
}

TEST_F(UrlCatalogWireTest, WholeReplyIsKeptForAccountAndSessionTicketEvenWhenNotXml) {
  // An unclosed angle bracket makes this body malformed as XML, yet the query has to succeed and
  // keep it character for character.
  ASSERT_TRUE(AddSiteScript(
      R"({"match": {"path": "/acme/ipphone.php"}, "reply": {"status": 200, "body": "jid<42"}})"));
  ASSERT_TRUE(AddSiteScript(
      R"({"match": {"path": "/acme/user.php"}, "reply": {"status": 200, "body": "TICKET-1"}})"));
  ASSERT_TRUE(m_client.GetJID());
  CURLParam* pJid = NextAnswer();
  ASSERT_NE(pJid, nullptr);
  EXPECT_EQ(LOWORD(m_window.Messages().back().wParam), 1);
  // Each query stores the reply in its own field of the record: the account in m_strJID, the
  // ticket in m_strSessionTicket.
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
    // Expected low word of wParam: 1 for success, 0 for failure. The window gets an answer with a
    // record in both cases.
    WORD outcome;
  };
  // The cut case uses the same page as the success case, so the missing rest is what makes it
  // fail. In the wrong shape Status holds an element where its text is expected, which must not
  // count as success.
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
    // Each case adds its own script for the same path, so the server is reset first.
    ResetSite();
    ASSERT_TRUE(
        AddSiteScript(std::string(R"({"match": {"path": "/acme/nobrowser.php"}, )") + c.script + "}"));
    ASSERT_TRUE(m_client.SNJoin(L"R1", L"", L"", L"c", FALSE));
    ASSERT_NE(NextAnswer(), nullptr);
    EXPECT_EQ(LOWORD(m_window.Messages().back().wParam), c.outcome);
  }
}

TEST_F(UrlCatalogWireTest, SecondLoginTicketRequestIsRefusedWhileOneRuns) {
  // The delay keeps the first request running while the second is tried; without it the first
  // might already be finished and the second would be accepted.
  ASSERT_TRUE(AddSiteScript(R"({"match": {"path": "/TVOService/XMLService"}, "delayMs": 500})"));
  ASSERT_TRUE(m_client.GetTicket());
  // SNStart also begins with a login ticket, so it is turned down while GetTicket waits for one.
  // The refusal shows at once in the return value, and the running count stays at one.
  EXPECT_FALSE(m_client.SNStart(5));
  EXPECT_EQ(m_client.RunningCount(), 1u);
  CURLParam* pRecord = NextAnswer();
  ASSERT_NE(pRecord, nullptr);
  // Type 4 identifies the answer as that of the first request, so the refused call did not replace
  // it.
  EXPECT_EQ(HIWORD(m_window.Messages().back().wParam), 4);
  EXPECT_EQ(SiteRequests(L"/TVOService/XMLService").size(), 1u);
}

TEST_F(UrlCatalogWireTest, AccountQueryWithoutSiteInformationSendsNothingAndFails) {
  // The user id alone is enough to make the site information incomplete. GetSessionTicket fails
  // too, although it is given a user name of its own.
  m_client.m_strUserId.clear();
  EXPECT_FALSE(m_client.GetJID());
  EXPECT_FALSE(m_client.GetSessionTicket(L"bob", L"pw"));
  EXPECT_EQ(m_client.RunningCount(), 0u);
  // The next request is the only one that reaches the site.
  m_client.m_strUserId = L"bob";
  // A request sent by mistake might still be on its way when the calls above return. Waiting for a
  // complete later request gives it time to appear in the server's record before the counts are
  // read.
  ASSERT_TRUE(m_client.GetJID());
  ASSERT_NE(NextAnswer(), nullptr);
  EXPECT_EQ(SiteRequests(L"/acme/ipphone.php").size(), 1u);
  EXPECT_EQ(SiteRequests(L"/acme/user.php").size(), 0u);
}

// Empty, cut-off and wrongly shaped replies of every query reach the window as a failure. The
// queries that keep the whole reply as it is (site name, account, session ticket, invitation, join
// token, warm-up) take any text, and the meeting end any text that is no XML; only an empty or cut
// reply fails them.
TEST_F(UrlCatalogWireTest, EmptyCutAndWrongShapedRepliesGiveAFailure) {
  struct Query {
    const char* name;
    std::function<BOOL(CRvURLCtrl&)> call;
    std::wstring path;
    bool bTakesXml;   // any well-formed reply succeeds
    bool bTakesText;  // any reply that is no XML succeeds
  };
  const std::wstring server = SiteServer();
  // The two flags at the end of each row are independent. The meeting end has false and true: it
  // refuses a well-formed page without a proper status but takes plain text.
  const Query queries[] = {
      {"site name", [&](CRvURLCtrl& c) { return c.GetSiteName(server.c_str()); },
       L"/dispatcher/getSiteName.php", true, true},
      {"remote-access list",
       [](CRvURLCtrl& c) {
         std::wstring ticket = L"t";
         return c.DisplayAllComputersByRX(ticket);
       },
       L"/acme/r.php", false, false},
      {"end meeting", [](CRvURLCtrl& c) { return c.EndMeeting(L"1"); }, L"/acme/w.php", false, true},
      {"account", [](CRvURLCtrl& c) { return c.GetJID(); }, L"/acme/ipphone.php", true, true},
      {"login",
       [&](CRvURLCtrl& c) { return c.GetQLLogin(c.m_hParent, server.c_str(), L"acme", L"bob", L"1"); },
       L"/acme/outlook.php", false, false},
      {"feature configuration",
       [&](CRvURLCtrl& c) { return c.GetKXFeatureConfig(c.m_hParent, server.c_str(), L"acme", L"1", 1); },
       L"/acme/featureconfig.php", false, false},
      {"join token",
       [&](CRvURLCtrl& c) {
         return c.GetKXJoinToken(server.c_str(), L"acme", L"A", L"a@b.c", L"en", L"1", nullptr, nullptr,
                                 nullptr);
       },
       L"/tvoappapi/v1/meetings/joinToken", true, true},
      {"version file",
       [](CRvURLCtrl& c) { return c.GetKXVersionFile(c.m_hParent, (SiteOrigin() + L"/v.xml").c_str()); },
       L"/v.xml", false, false},
      {"session ticket", [](CRvURLCtrl& c) { return c.GetSessionTicket(L"bob", L"pw"); }, L"/acme/user.php",
       true, true},
      {"invitation link", [](CRvURLCtrl& c) { return c.InviteBySMS((SiteOrigin() + L"/sms").c_str()); },
       L"/sms", true, true},
      {"join", [](CRvURLCtrl& c) { return c.SNJoin(L"R1", L"", L"", L"c", FALSE); }, L"/acme/nobrowser.php",
       false, false},
      {"start", [](CRvURLCtrl& c) { return c.KXStart(1, 2, L"win10", L"c", nullptr, nullptr); },
       L"/acme/kx.php", false, false},
      {"warm-up", [](CRvURLCtrl& c) { return c.WarmUpAndDownload(L"en"); }, L"/tvomjs/warmupanddownload",
       true, true},
  };
  struct Reply {
    const char* name;
    const char* script;  // what the site does instead of its page
    bool bXml;           // a whole reply that is well-formed
    bool bText;          // a whole reply that is no XML
    // How often the server sees the request. One is the normal case, and the row that closes the
    // connection before a reply sets 2.
    size_t nRequests = 1;
  };
  // The first three replies have both flags false, so they fail every query. One wrong-shaped page
  // serves the whole table: it is well-formed XML, but its status holds an element, its host list
  // and result are empty and its message code is not a number.
  const Reply replies[] = {
      {"empty", R"("reply": {"status": 200, "body": ""})", false, false},
      {"cut off",
       R"("reply": {"status": 200, "body": "<r><Status>SUCCESS</Status></r>"}, "cutAfterBytes": 9)", false,
       false},
      // WinINet sends a request once more when its connection closes before any reply.
      {"cut before the reply", R"("cut": true)", false, false, 2},
      {"wrong shape",
       R"("reply": {"status": 200, "body": "<r><Status><x/></Status><RAHostList/><result/><MsgCode>x</MsgCode></r>"})",
       true, false},
      {"not XML", R"("reply": {"status": 200, "body": "SUCCESS <"})", false, true},
  };
  // Runs each of the 13 queries against each of the 5 replies, 65 pairs in one window. The trace
  // names both halves of a failing pair.
  for (const Query& q : queries) {
    for (const Reply& r : replies) {
      SCOPED_TRACE(std::string(q.name) + ", " + r.name);
      ResetSite();
      ASSERT_TRUE(AddSiteScript(R"({"match": {"path": ")" + Narrow(q.path) + R"("}, )" + r.script + "}"));
      ASSERT_TRUE(q.call(m_client));
      ASSERT_NE(NextAnswer(), nullptr);
      // A success needs the reply's kind and the query's tolerance to match. For the meeting end,
      // the wrong-shaped page gives 0 because bTakesXml is false, while "SUCCESS <" gives 1
      // through bTakesText. An empty reply gives 0 throughout.
      EXPECT_EQ(LOWORD(m_window.Messages().back().wParam),
                (q.bTakesXml && r.bXml) || (q.bTakesText && r.bText) ? 1 : 0);
      EXPECT_EQ(SiteRequests(q.path).size(), r.nRequests);
    }
  }
}

constexpr wchar_t kOtherSiteParams[] =
    L"<Tavro_KX><Func_Params><SiteUrl>%ls/beta</SiteUrl><SiteName>%ls</SiteName><UserName>Ann Lee</UserName>"
    L"<UserEmail>ann@b.c</UserEmail><MeetingKey>%ls</MeetingKey><RoomID>%ls</RoomID>"
    L"<MeetingPassword>%ls</MeetingPassword><MTID>%ls</MTID><CorrelationID>c-9</CorrelationID>"
    L"<IsStartMeeting>%ls</IsStartMeeting></Func_Params></Tavro_KX>";

// Every element is written even when its value is empty, so a case names just the fields it needs.
// An empty element has to count as not given, or the choice between MTID, key and room would stop
// at the first one.
struct OtherSiteMeeting {
  const wchar_t* siteName = L"";
  const wchar_t* meetingKey = L"";
  const wchar_t* roomId = L"";
  const wchar_t* password = L"";
  const wchar_t* mtid = L"";
  const wchar_t* isStart = L"0";
};

// The values go into the XML unescaped, so a case writes them as XML text: the password a&amp;b
// stands for a&b and is expected in the body as a%26b.
std::wstring OtherSiteParams(const std::wstring& origin, const OtherSiteMeeting& m) {
  // The filled text and its terminator have to fit into 1024 characters, so longer test values
  // need a larger buffer and a matching limit in the call.
  wchar_t text[1024] = {};
  std::swprintf(text, 1024, kOtherSiteParams, origin.c_str(), m.siteName, m.meetingKey, m.roomId, m.password,
                m.mtid, m.isStart);
  return text;
}

// Without an identity-service token another site's meeting is joined as a guest: the name as
// read, the first of MTID, meeting key and room, and the password except for a room.
TEST_F(UrlCatalogWireTest, OtherSiteJoinWithoutIdentityTokenSendsTheGuestForm) {
  struct Case {
    const char* name;
    OtherSiteMeeting meeting;
    int nStart;
    std::wstring path;
    std::string body;  // empty: a GET without one
    int nUrlType;
  };
  // The expected body is split in two because the password, when there is one, stands between the
  // options and the correlation id.
  const std::string tail = "&correlationId=c-9&BI=" + Bi();
  const std::string options = "&EM=ann@b.c&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1";
  // The first row fills MTID, key and room, and MTID wins; the second drops the MTID, and the key
  // wins over the room. In the third the site name gamma replaces beta from the URL in the path,
  // and the password pw is left out. The last names no meeting and sends a GET.
  const Case cases[] = {
      {"MTID before meeting key and room, with the password",
       {L"", L"555", L"R5", L"a&amp;b", L"M7"},
       0,
       L"/beta/nobrowser.php",
       "AT=JM&DN=Ann%20Lee&MTID=M7" + options + "&PPW=a%26b" + tail,
       20},
      {"meeting key with the password, as a start",
       {L"", L"555", L"R5", L"a&amp;b"},
       1,
       L"/beta/nobrowser.php",
       "AT=JM&DN=Ann%20Lee&MK=555" + options + "&PPW=a%26b" + tail,
       106},
      {"room without the password, under the given site name",
       {L"gamma", L"", L"R5", L"pw"},
       0,
       L"/gamma/nobrowser.php",
       "AT=JM&DN=Ann%20Lee&ROOMID=R5" + options + tail,
       20},
      {"no meeting named", {}, 0, L"/beta/nobrowser.php", "", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSite();
    ASSERT_TRUE(m_client.SNJoinOtherSite(OtherSiteParams(SiteOrigin(), c.meeting).c_str(), c.nStart));
    CURLParam* pRecord = NextAnswer();
    ASSERT_NE(pRecord, nullptr);
    // The start argument decides the type: 0 gives 20 and 1 gives 106, while the body has the same
    // form.
    EXPECT_EQ(HIWORD(m_window.Messages().back().wParam), c.nUrlType);
    // The guest form has already been sent as the request itself, so there is nothing to fall back
    // to.
    EXPECT_TRUE(pRecord->m_strFollowUpBody.empty());
    const Json::Value requests = SiteRequests(c.path);
    ASSERT_EQ(requests.size(), 1u) << Narrow(pRecord->m_strUrl);
    EXPECT_EQ(requests[0]["method"].asString(), c.body.empty() ? "GET" : "POST");
    EXPECT_EQ(requests[0]["body"].asString(), c.body);
  }
  // XML that is not closed and a null pointer are both refused in the return value, before any
  // request starts.
  EXPECT_FALSE(m_client.SNJoinOtherSite(L"<Tavro_KX>", 0));
  EXPECT_FALSE(m_client.SNJoinOtherSite(nullptr, 0));
}

// Passwords and tickets, and URLs that carry them, reach the trace only masked.
TEST_F(UrlCatalogWireTest, PasswordsAndTicketsStayOutOfTheTraces) {
  // Created before the first call so that it covers the building, sending and answering of every
  // request below.
  const CTraceFile trace;
  // Each secret has its own number behind a shared prefix. A search for the prefix finds them all,
  // and the number in a failing trace tells which value got through.
  m_client.m_strPassword = L"pw-secret-1";
  m_client.m_strSessionTicket = L"sk-secret-2";
  const std::function<BOOL()> calls[] = {
      [&] { return m_client.GetJID(); },
      [&] { return m_client.GetSessionTicket(L"bob", L"pw-secret-3"); },
      [&] { return m_client.SNJoin(L"555", L"", L"Ann", L"pw-secret-4", 0, nullptr, FALSE, FALSE); },
      [&] { return m_client.InviteBySMS((SiteOrigin() + L"/acme/sms.php?to=1&SK=sk-secret-5").c_str()); },
      [&] {
        // Here the secret sits in the query of a URL that the caller supplies, so masking has to
        // work on the URL's text and not just on the client's own fields.
        return m_client.GetKXVersionFile(m_window.Get(),
                                         (SiteOrigin() + L"/v.xml?v=1&TK=tk-secret-6").c_str());
      },
      [&] { return m_client.KXStart(42, 2, L"win10", L"c", nullptr, nullptr); },
  };
  for (const auto& call : calls) {
    ASSERT_TRUE(call());
    // The answer is awaited before the next call, so the trace also covers the handling of each
    // reply by the time it is read.
    ASSERT_NE(NextAnswer(), nullptr);
  }
  const std::string text = trace.Text();
  // The method name and the page name must be in the trace. Without these two checks an empty
  // trace, or one that drops whole URLs, would pass the search for secrets.
  EXPECT_NE(text.find("CRvURLCtrl::InviteBySMS"), std::string::npos) << text;
  EXPECT_NE(text.find("sms.php"), std::string::npos) << text;
  for (const char* secret : {"pw-secret", "sk-secret", "tk-secret"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
  }
}

}  // namespace
}  // namespace kx::test
