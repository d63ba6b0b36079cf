// The request catalogue's browser steps: after the test site has issued a login ticket, the page
// that reaches the default browser (the recording stand-in, registered as the http handler), and
// the joins that go through a join ticket or open the join page at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

#include "network/browser/browser_fixtures.h"
#include "site_client_support.h"
#include "siteapi/behavior/tavro_behavior.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kBackendKey[] = L"Software\\Tavro_Outlook\\General";
constexpr wchar_t kXmlService[] = L"/TVOService/XMLService";
// A login-ticket reply without a ticket whose error code still shows the page.
constexpr char kNoTicketScript[] =
    R"({"match": {"path": "/TVOService/XMLService"}, "reply": {"status": 200, "body":)"
    R"( "<serv:message xmlns:serv=\"urn:s\"><serv:header><serv:response><serv:result>FAILURE</serv:result>)"
    R"(<serv:exceptionID>999999</serv:exceptionID></serv:response></serv:header></serv:message>"}})";

class CTestRecord : public CURLParam {
 public:
  ~CTestRecord() override = default;
};

// The text with every "%XX" turned back into its character.
std::wstring Unescaped(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'%' && i + 2 < text.size() && std::iswxdigit(text[i + 1]) &&
        std::iswxdigit(text[i + 2])) {
      out += static_cast<wchar_t>(std::wcstoul(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

class UrlCatalogBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SupportOAuth");
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"EnforcePostFlag");
    ResetSite();
    Json::Value issued;
    ASSERT_EQ(SiteControl(L"POST", L"/_kx/sites/acme/tickets", R"({"user": "alice"})", &issued), 201u);
    m_client.m_strServer = SiteServer();
    m_client.m_strSiteName = L"acme";
    m_client.m_strUserId = L"alice";
    m_client.m_strSessionTicket = Wide(issued["ticket"].asString());
    m_client.m_hParent = m_window.Get();
  }
  void TearDown() override {
    for (const CResultWindow::Message& m : m_window.Messages()) {
      if (m.message == WM_URLRESPONSE && m.lParam) reinterpret_cast<CURLParam*>(m.lParam)->Release();
    }
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kBackendKey, L"Backend");
    ReleaseBehaviorModel();
  }
  CURLParam* NextAnswer() {
    if (!m_window.WaitFor(WM_URLRESPONSE, ++m_nAnswers)) return nullptr;
    return reinterpret_cast<CURLParam*>(m_window.Messages().back().lParam);
  }
  // The URL of the next start of the browser.
  std::wstring NextLaunch() {
    if (!m_recorder.WaitForLaunches(1)) return L"<no launch>";
    const std::vector<Launch> launches = m_recorder.Launches();
    ++m_nLaunches;
    if (launches.size() != m_nLaunches || launches.back().args.empty()) return L"<unexpected launches>";
    return launches.back().args.front();
  }
  std::wstring Page(const std::wstring& rest) const { return SiteOrigin() + L"/acme/" + rest; }
  // The site's login page for the ticket, to which the page to show is appended.
  std::wstring LoginUrl(const std::wstring& ticket) const {
    return Page(L"p.php?AT=LI&QID=alice&TK=" + ticket + L"&SPL=1&MU=");
  }
  // Checks that url is the login URL of the ticket followed by the escaped page.
  void ExpectLoginThen(const std::wstring& url, const std::wstring& ticket, const std::wstring& page) {
    const std::wstring login = LoginUrl(ticket);
    ASSERT_EQ(url.compare(0, login.size(), login), 0) << Narrow(url);
    const std::wstring escaped = url.substr(login.size());
    // Escaped, the page adds no path or query of its own to the login URL.
    EXPECT_EQ(escaped.find_first_of(L"/?"), std::wstring::npos) << Narrow(escaped);
    EXPECT_EQ(Unescaped(escaped), page);
  }

  CUrlRecorder m_recorder;
  const CHttpHandler m_handler{CHttpHandler::CommandFor(CUrlRecorder::ProgramPath()),
                               CHttpHandler::CommandFor(CUrlRecorder::ProgramPath())};
  CResultWindow m_window;
  CRvURLCtrl m_client;
  size_t m_nAnswers = 0;
  size_t m_nLaunches = 0;
};

TEST_F(UrlCatalogBrowserTest, LoginTicketPagesReachTheBrowserBehindTheLoginUrl) {
  struct Case {
    const char* name;
    std::function<BOOL(CRvURLCtrl&)> call;
    int nUrlType;
    std::wstring page;
  };
  const std::wstring bi = CRvURLCtrl::GetBrowserInfoParam();
  const std::wstring other = SiteOrigin() + L"/acme/m.php?a=1&b=x y";
  const Case cases[] = {
      {"start", [](CRvURLCtrl& c) { return c.SNStart(5); }, 0,
       Page(L"w.php?AT=HO&MK=5&BI=" + bi + L"&isUTF8=1")},
      {"join", [](CRvURLCtrl& c) { return c.SNJoin(L"555", L"a@b.c", L"Ann Lee", 7, nullptr, FALSE); }, 1,
       Page(L"w.php?AT=JO&MK=555&isUTF8=1&IT=1&MHAtteID=7&KXDisclaimer=1&AE=a@b.c&AN=Ann+Lee")},
      {"join: a key that would add a parameter",
       [](CRvURLCtrl& c) { return c.SNJoin(L"5&AN=x", L"", L"", 7, nullptr, FALSE); }, 1,
       Page(L"w.php?AT=JO&MK=5%26AN%3Dx&isUTF8=1&IT=1&MHAtteID=7&KXDisclaimer=1")},
      {"join with a callback number",
       [](CRvURLCtrl& c) { return c.SNJoin(L"555", L"", L"", 7, L"+1 5", FALSE); }, 1,
       Page(L"w.php?AT=JO&MK=555&isUTF8=1&IT=1&CallbackNumber=%2b1+5&KXDisclaimer=1")},
      {"scheduled meetings", [](CRvURLCtrl& c) { return c.SNStartSchedule(); }, 3,
       Page(L"e.php?AT=MO&isUTF8=1")},
      {"any page", [&](CRvURLCtrl& c) { return c.SNDoUrl(other.c_str()); }, 5, other},
      {"daily meeting", [](CRvURLCtrl& c) { return c.GotoMyTavroDailyMeeting(); }, 5, Page(L"e.php?AT=MO")},
      {"audio account", [](CRvURLCtrl& c) { return c.GotoCreateAudioAccount(3); }, 12,
       Page(L"teleconfaccount.php?resFunction=0&form=&backUrl=0&serviceType=YV&currentIndex=0&KX=1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.call(m_client));
    CURLParam* pRecord = NextAnswer();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(1, c.nUrlType));
    ASSERT_FALSE(pRecord->m_strTicket.empty());
    ExpectLoginThen(NextLaunch(), pRecord->m_strTicket, c.page);
  }
  EXPECT_EQ(SiteRequests(kXmlService).size(), std::size(cases));
}

TEST_F(UrlCatalogBrowserTest, ScheduleLinkOfTheClassicPlatformCarriesTheLoginTicket) {
  ::RegSetKeyValueW(HKEY_CURRENT_USER, kBackendKey, L"Backend", REG_SZ, L"tolvan", sizeof(L"tolvan"));
  ASSERT_TRUE(m_client.SNSchedule(2));
  CURLParam* pRecord = NextAnswer();
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(1, 2));
  const std::wstring url = NextLaunch();
  const std::wstring head = Page(L"p.php?AT=LI&isUTF8=1&TK=" + pRecord->m_strTicket + L"&QID=alice&MU=");
  ASSERT_EQ(url.compare(0, head.size(), head), 0) << Narrow(url);
  EXPECT_EQ(Unescaped(url.substr(head.size())), Page(L"k2/e.php?AT=CM"));
}

TEST_F(UrlCatalogBrowserTest, TicketRequestsOpenNoPage) {
  ASSERT_TRUE(m_client.GetTicket());
  ASSERT_NE(NextAnswer(), nullptr);
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(1, 4));
  ASSERT_TRUE(m_client.GetTKinSSO());
  CURLParam* pRecord = NextAnswer();
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(1, 18));
  EXPECT_FALSE(pRecord->m_strTicket.empty());
  // A page opened afterwards is the only start of the browser.
  ASSERT_TRUE(m_client.SNStartSchedule());
  ASSERT_NE(NextAnswer(), nullptr);
  EXPECT_NE(NextLaunch().find(L"e.php"), std::wstring::npos);
}

// The login-ticket builders trace their arguments, a page's ticket masked; every answer of the
// plain-result kind writes its "ExecuteBrowser" line, also one that opens no page.
TEST_F(UrlCatalogBrowserTest, LoginTicketBuildersTraceTheirArguments) {
  const CTraceFile trace;
  ASSERT_TRUE(m_client.SNJoin(L"555", L"ann@b.c", L"Ann", DWORD{7}, L"0123", FALSE));
  ASSERT_NE(NextAnswer(), nullptr);
  NextLaunch();
  ASSERT_TRUE(m_client.SNStart(42));
  ASSERT_NE(NextAnswer(), nullptr);
  NextLaunch();
  ASSERT_TRUE(m_client.SNDoUrl((SiteOrigin() + L"/acme/x.php?AT=1&TK=s3cr3t").c_str()));
  ASSERT_NE(NextAnswer(), nullptr);
  NextLaunch();
  ASSERT_TRUE(m_client.GetTicket());
  ASSERT_NE(NextAnswer(), nullptr);
  const std::string text = trace.Text();
  for (const char* piece : {"lpszMK=555,", "lpszEmail=ann@b.c,", "lpszName=Ann,", "dwMHAtteID=7,",
                            "lpszCallbackNumber=0123,", "nMK=42,", "x.php?AT=1&TK=", "param->m_urlType=4,"}) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  }
  EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
}

TEST_F(UrlCatalogBrowserTest, WithoutALoginTicketThePlainPageOpens) {
  ASSERT_TRUE(AddSiteScript(kNoTicketScript));
  struct Case {
    const char* name;
    std::function<BOOL(CRvURLCtrl&)> call;
    std::wstring page;
  };
  const std::wstring other = SiteOrigin() + L"/acme/m.php?a=1&b=2";
  const Case cases[] = {
      {"any page", [&](CRvURLCtrl& c) { return c.SNDoUrl(other.c_str()); }, other},
      {"join", [](CRvURLCtrl& c) { return c.SNJoin(L"555", L"", L"Ann", DWORD{0}, nullptr, FALSE); },
       Page(L"w.php?AT=JO&MK=555&isUTF8=1&IT=1&MHAtteID=0&KXDisclaimer=1&AN=Ann")},
      {"start", [](CRvURLCtrl& c) { return c.SNStart(5); },
       Page(L"w.php?AT=HO&MK=5&BI=" + CRvURLCtrl::GetBrowserInfoParam() + L"&isUTF8=1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.call(m_client));
    CURLParam* pRecord = NextAnswer();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(LOWORD(m_window.Messages().back().wParam), 0);
    EXPECT_EQ(pRecord->m_nErrorCode, 999999);
    EXPECT_EQ(NextLaunch(), c.page);
  }
}

TEST_F(UrlCatalogBrowserTest, JoinByUrlOpensTheJoinPageAtOnceWithValuesThatAddNoParameter) {
  const CTraceFile trace;
  ASSERT_TRUE(m_client.SNJoinByURL(L"555&AN=eve", L"a@b.c&AE=x", L"Ann Lee", L"m33t&pass", 7));
  EXPECT_EQ(NextLaunch(), Page(L"w.php?AT=JO&MK=555%26AN%3Deve&isUTF8=1&IT=1&MHAtteID=7&KXDisclaimer=1"
                               L"&AE=a@b.c%26AE%3Dx&MPW=m33t%26pass&AN=Ann+Lee"));
  EXPECT_EQ(SiteRequests(L"").size(), 0u);
  EXPECT_EQ(m_window.Count(WM_URLRESPONSE), 0u);
  // The page is traced with its password masked.
  EXPECT_TRUE(trace.Contains("CRvURLCtrl::SNJoin")) << trace.Text();
  EXPECT_FALSE(trace.Contains("m33t")) << trace.Text();
}

TEST_F(UrlCatalogBrowserTest, LoginTicketAndPasswordAreMaskedInTraces) {
  const CTraceFile trace;
  ASSERT_TRUE(m_client.SNStart(5));
  CURLParam* pRecord = NextAnswer();
  ASSERT_NE(pRecord, nullptr);
  NextLaunch();
  ASSERT_TRUE(m_client.SNJoin(L"555", L"", L"Ann", DWORD{0}, nullptr, FALSE));
  ASSERT_NE(NextAnswer(), nullptr);
  NextLaunch();
  const std::string text = trace.Text();
  EXPECT_NE(text.find("CRvURLCtrl::SNStart"), std::string::npos) << text;
  EXPECT_NE(text.find("TK="), std::string::npos) << text;
  EXPECT_EQ(text.find(Narrow(pRecord->m_strTicket)), std::string::npos) << text;
  EXPECT_EQ(text.find(Narrow(m_client.m_strSessionTicket)), std::string::npos) << text;
}

// A join ticket leads to the join page through a login ticket: the join ticket replaces the
// password, and the display name given to the builder reaches the page.
TEST_F(UrlCatalogBrowserTest, JoinTicketLeadsToTheJoinPageWithTheGivenName) {
  ASSERT_TRUE(AddSiteScript(
      R"({"match": {"path": "/acme/surl.php"}, "reply": {"status": 200, "body": "<r><result>JT-1</result></r>"}})"));
  ASSERT_TRUE(m_client.SNJoin(L"555", L"a@b.c", L"Ann Lee", L"a&b", 7, nullptr, FALSE, TRUE));
  EXPECT_EQ(NextAnswer(), nullptr);
  EXPECT_EQ(m_window.Messages().back().wParam, 0u);
  CURLParam* pJoin = NextAnswer();
  ASSERT_NE(pJoin, nullptr);
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(1, 1));
  EXPECT_EQ(pJoin->m_strJoinTicket, L"JT-1");
  ExpectLoginThen(
      NextLaunch(), pJoin->m_strTicket,
      Page(L"w.php?AT=JO&MK=555&isUTF8=1&IT=1&MHAtteID=7&KXDisclaimer=1&AE=a@b.c&JTK=JT%2d1&AN=Ann+Lee"));
  const Json::Value requests = SiteRequests(L"/acme/surl.php");
  ASSERT_EQ(requests.size(), 1u);
  const std::string body = requests[0]["body"].asString();
  EXPECT_EQ(body.rfind("AT=JoinMeetingTicket&QID=alice&MK=555&MPW=a%26b&SK=", 0), 0u) << body;
}

TEST_F(UrlCatalogBrowserTest, RoomJoinSendsALoginTicketRequestAndOpensTheJoinPage) {
  auto* pRecord = new CTestRecord;
  pRecord->AddRef();
  pRecord->m_strMeetingKey = L"555";
  pRecord->m_strRoomID = L"R1";
  pRecord->m_strName = L"Ann";
  pRecord->m_strMeetingPassword = L"pw";
  pRecord->m_nMHAtteID = 3;
  ASSERT_TRUE(m_client.JoinMeetingByRoomID(pRecord));
  // One login-ticket request at a time.
  EXPECT_FALSE(m_client.JoinMeetingByRoomID(pRecord));
  EXPECT_FALSE(m_client.JoinMeetingByMK(pRecord));
  EXPECT_FALSE(m_client.JoinMeetingByRoomID(nullptr));
  CURLParam* pJoin = NextAnswer();
  ASSERT_NE(pJoin, nullptr);
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(1, 1));
  EXPECT_EQ(pJoin->m_strRoomID, L"R1");
  // The room join carries no meeting password.
  ExpectLoginThen(NextLaunch(), pJoin->m_strTicket,
                  Page(L"w.php?AT=JO&MK=555&isUTF8=1&IT=1&MHAtteID=3&KXDisclaimer=1&AN=Ann"));
  EXPECT_EQ(SiteRequests(kXmlService).size(), 1u);
  pRecord->Release();
}

}  // namespace
}  // namespace kx::test
