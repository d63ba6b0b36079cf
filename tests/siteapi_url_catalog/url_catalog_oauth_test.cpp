// The request catalogue with OAuth in use: the signed-in site's requests carry its access token as
// a bearer header instead of the session ticket; another site's join carries the identity-service
// token, and falls back to the guest form when that site refuses it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

#include "credential_test_support.h"
#include "network/credentials/sibling_module.h"
#include "plain_http_server.h"
#include "site_client_support.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/url/rv_url_ctrl.h"

namespace kx::test {
namespace {

// Drives one CRvURLCtrl against a local server while an OAuth sign-in is active, then checks what
// the server recorded. A client call returns once the request is accepted, and its result comes
// later as a WM_URLRESPONSE message to m_window, so a test waits for that message before it reads
// the recorded requests. The fixture counts the awaited answers, and that count must advance once
// for each one. Absence checks stand beside a check that the request itself arrived.
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kIdentityToken[] = L"identity-token-7";

// Lets the plain-HTTP test create a record itself and hand it to AddOneHttpGet; it adds nothing to
// CURLParam but a public destructor.
class CTestRecord : public CURLParam {
 public:
  ~CTestRecord() override = default;
};

class UrlCatalogOAuthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSite();
    // A value left in the registry by an earlier run would give the other-site joins an identity
    // token, so it goes before the test as well as after it.
    DeleteValue(kPluginsKey, L"ZJACTOKEN");
    m_strToken = SignInWithOAuth(L"acme", "alice");
    // The tests search for this token and build the expected header from it, which means nothing
    // with an empty string. A fatal failure here keeps the test body from running.
    ASSERT_FALSE(m_strToken.empty());
    m_client.m_strServer = SiteServer();
    m_client.m_strSiteName = L"acme";
    m_client.m_strUserId = L"alice";
    // Password and ticket each hold an ampersand, so the expected text shows the escaping: p%26w
    // in a form body, s&amp;k in an XML envelope.
    m_client.m_strPassword = L"p&w";
    m_client.m_strSessionTicket = L"s&k";
    m_client.m_hParent = m_window.Get();
  }
  void TearDown() override {
    SignOutOfOAuth();
    DeleteValue(kPluginsKey, L"ZJACTOKEN");
    // Each answer hands over its record in lParam, and this loop gives back the reference. Tests
    // therefore don't release what NextAnswer returns, and may use it until they end.
    for (const CResultWindow::Message& m : m_window.Messages()) {
      if (m.message == WM_URLRESPONSE && m.lParam) reinterpret_cast<CURLParam*>(m.lParam)->Release();
    }
  }
  // Waits until the window holds one more answer than before and returns the record of the latest
  // message. That is the right one as long as a test has a single request outstanding. NULL means
  // no answer came or it carried no record.
  CURLParam* NextAnswer() {
    if (!m_window.WaitFor(WM_URLRESPONSE, ++m_nAnswers)) return nullptr;
    return reinterpret_cast<CURLParam*>(m_window.Messages().back().lParam);
  }
  // The identity-service token as the sign-in stores it, through the sibling module's cipher.
  void StoreIdentityToken() {
    SetSiblingPresent(true);
    CStringEx strProtected;
    ASSERT_EQ(kx::network::SiblingEncryptString(kIdentityToken, strProtected),
              kx::network::SiblingCall::kDone);
    WriteSz(kPluginsKey, L"ZJACTOKEN", strProtected.GetString());
  }

  std::string m_strToken;
  CResultWindow m_window;
  CRvURLCtrl m_client;
  size_t m_nAnswers = 0;
};

// This value is taken from the client at run time, so the comparisons check its place in the body
// and not its text.
std::string Bi() { return Narrow(CRvURLCtrl::GetBrowserInfoParam()); }
std::string Ob() { return CRvURLCtrl::IsNativeX64() ? "64" : "32"; }

TEST_F(UrlCatalogOAuthTest, SignedInSiteGetsTheTokenInsteadOfTheSessionTicket) {
  struct Case {
    const char* name;
    std::function<BOOL(CRvURLCtrl&)> call;
    std::wstring path;
    std::string body;
    bool bBearer;
  };
  const std::wstring server = SiteServer();
  const Case cases[] = {
      {"end meeting", [](CRvURLCtrl& c) { return c.EndMeeting(L"9"); }, L"/acme/w.php",
       "AT=KM&MK=9&QID=alice&isUTF8=1", true},
      {"remote-access list with a ticket",
       [](CRvURLCtrl& c) {
         // The call takes the ticket by reference, so it needs a variable. The expected body has
         // no SK although a ticket is given, because the bearer header takes its place.
         std::wstring ticket = L"t k";
         return c.DisplayAllComputersByRX(ticket);
       },
       L"/acme/r.php", "AT=RL&QID=alice&isUTF8=1&XML=1", true},
      {"instant start", [](CRvURLCtrl& c) { return c.KXStart(42, 2, L"win10", L"c", nullptr, nullptr); },
       L"/acme/kx.php",
       "AT=HO&QID=42&IT=2&OS=win10&BI=" + Bi() + "&isUTF8=1&SF=1&OB=" + Ob() +
           "&PageletVer=2.0&correlationId=c",
       true},
      {"alternate scheduled start",
       [](CRvURLCtrl& c) {
         // The client is shared by the whole table, so the flag is put back before returning; left
         // set, it would change later cases. In this form the correlation id "c" does not appear
         // in the body.
         c.m_bAltForm = TRUE;
         const BOOL ok = c.KXStartScheduled(L"8", 42, 2, L"win10", nullptr, 0, L"c");
         c.m_bAltForm = FALSE;
         return ok;
       },
       L"/acme/kx.php",
       "AT=HO&QID=42&MK=8&IT=2&OS=win10&BI=" + Bi() + "&isUTF8=1&SF=1&OB=" + Ob() + "&PageletVer=2.0", true},
      {"join by meeting key",
       [](CRvURLCtrl& c) { return c.SNJoin(L"555", L"", L"Ann", nullptr, 0, nullptr, FALSE, FALSE); },
       L"/acme/nobrowser.php",
       "AT=JM&QUN=alice&MK=555&EM=&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1&correlationId=&BI=" + Bi(), true},
      {"account", [](CRvURLCtrl& c) { return c.GetJID(); }, L"/acme/ipphone.php",
       "AT=GetChirpaAccount&UN=alice&PW=p%26w&isUTF8=1", true},
      {"guest join of a room: never a token",
       [](CRvURLCtrl& c) { return c.SNJoin((SiteOrigin() + L"/acme").c_str(), L"Ann", L"R2", L"", L"c"); },
       L"/acme/nobrowser.php",
       "AT=JM&DN=Ann&ROOMID=R2&EM=&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1&correlationId=c&BI=" + Bi(),
       false},
      {"site name: never a token", [&](CRvURLCtrl& c) { return c.GetSiteName(server.c_str()); },
       L"/dispatcher/getSiteName.php", "", false},
      {"warm-up: never a token", [](CRvURLCtrl& c) { return c.WarmUpAndDownload(L"en"); },
       L"/tvomjs/warmupanddownload", "siteurl=acme&action=update&it=2&serviceType=1&languageId=en", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases post to the same path, so the record is emptied first; otherwise the count of
    // one request below would include earlier cases.
    SiteControl(L"DELETE", L"/_kx/requests", {});
    ASSERT_TRUE(c.call(m_client));
    ASSERT_TRUE(m_window.WaitFor(WM_URLRESPONSE, ++m_nAnswers));
    const Json::Value requests = SiteRequests(c.path);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["body"].asString(), c.body);
    const Json::Value& headers = requests[0]["headers"];
    EXPECT_EQ(headers.isMember("authorization"), c.bBearer);
    if (c.bBearer) EXPECT_EQ(headers["authorization"].asString(), "Bearer " + m_strToken);
  }
}

TEST_F(UrlCatalogOAuthTest, LoginTicketEnvelopeCarriesTheTokenAndGetsATicket) {
  ASSERT_TRUE(m_client.GetTicket());
  CURLParam* pRecord = NextAnswer();
  ASSERT_NE(pRecord, nullptr);
  // The low word of wParam is the outcome, 1 for success, and the high word is the URL type, 4 for
  // this login-ticket request.
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(1, 4));
  EXPECT_FALSE(pRecord->m_strTicket.empty());
  const Json::Value requests = SiteRequests(L"/TVOService/XMLService");
  ASSERT_EQ(requests.size(), 1u);
  const std::string envelope = requests[0]["body"].asString();
  EXPECT_NE(envelope.find("<tavroAccessToken>" + m_strToken + "</tavroAccessToken>"), std::string::npos)
      << envelope;
  EXPECT_EQ(envelope.find("sessionTicket"), std::string::npos) << envelope;
  // Looks for the escaped ticket value too, which would show up even under another element name.
  EXPECT_EQ(envelope.find("s&amp;k"), std::string::npos) << envelope;
}

constexpr wchar_t kStartParams[] =
    L"<Tavro_KX><Func_Params><SiteUrl>%ls/beta</SiteUrl><UserName>Ann</UserName>"
    L"<UserEmail>ann@b.c</UserEmail><MeetingKey>555</MeetingKey><MeetingPassword>a&amp;b</MeetingPassword>"
    L"<CorrelationID>c-9</CorrelationID><IsStartMeeting>%s</IsStartMeeting></Func_Params></Tavro_KX>";

std::wstring StartParams(const std::wstring& origin, const wchar_t* isStart) {
  wchar_t text[1024] = {};
  std::swprintf(text, 1024, kStartParams, origin.c_str(), isStart);
  return text;
}

// Another site than the signed-in one, on the same test site.
std::wstring OtherOrigin() { return L"https://127.0.0.1" + SiteServer().substr(SiteServer().find(L':')); }

// The signed-in site's token belongs to it alone: a client that serves another server sends that
// server the envelope without it (and, with OAuth in use, without the session ticket as well).
TEST_F(UrlCatalogOAuthTest, LoginTicketEnvelopeForAnotherServerCarriesNoToken) {
  const std::wstring other = OtherOrigin().substr(std::wcslen(L"https://"));
  m_client.m_strServer = other;
  ASSERT_TRUE(m_client.GetTicket());
  ASSERT_NE(NextAnswer(), nullptr);
  const Json::Value requests = SiteRequests(L"/TVOService/XMLService");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["host"].asString(), Narrow(other));
  const std::string envelope = requests[0]["body"].asString();
  EXPECT_EQ(envelope.find(m_strToken), std::string::npos) << envelope;
  EXPECT_EQ(envelope.find("tavroAccessToken"), std::string::npos) << envelope;
  EXPECT_EQ(envelope.find("s&amp;k"), std::string::npos) << envelope;
  // The user id shows that a real envelope arrived, so the absence checks above were not met by an
  // empty body.
  EXPECT_NE(envelope.find("<tavroID>alice</tavroID>"), std::string::npos) << envelope;
  EXPECT_EQ(GrantedCount(L"acme"), 0);
}

TEST_F(UrlCatalogOAuthTest, OtherSiteJoinWithIdentityTokenSendsTheSignedInFormWithPassword) {
  StoreIdentityToken();
  const std::string options =
      "&EM=ann@b.c&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1&PPW=a%26b&correlationId=c-9&BI=";
  // Both forms share everything after the meeting key. They differ in who joins: QUN with the
  // signed-in user id, or DN with the display name from the parameters.
  const std::string signedIn = "AT=JM&QUN=alice&MK=555" + options + Bi();
  const std::string guest = "AT=JM&DN=Ann&MK=555" + options + Bi();
  for (const wchar_t* isStart : {L"0", L"1"}) {
    SCOPED_TRACE(Narrow(isStart));
    SiteControl(L"DELETE", L"/_kx/requests", {});
    ASSERT_TRUE(m_client.SNJoinOtherSite(StartParams(OtherOrigin(), isStart).c_str(), 0));
    CURLParam* pRecord = NextAnswer();
    ASSERT_NE(pRecord, nullptr);
    // The URL type follows the second argument of SNJoinOtherSite, 0 here, and not IsStartMeeting
    // in the XML, so it is 20 in both rounds.
    EXPECT_EQ(HIWORD(m_window.Messages().back().wParam), 20);
    EXPECT_EQ(pRecord->m_strStartMeetingKey, L"555");
    // With IsStartMeeting 1 the record keeps the guest body as a follow-up to send if the site
    // refuses the token; with 0 it keeps none.
    EXPECT_EQ(Narrow(pRecord->m_strFollowUpBody), std::wstring(isStart) == L"1" ? guest : "");
    const Json::Value requests = SiteRequests(L"/beta/nobrowser.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["body"].asString(), signedIn);
    EXPECT_EQ(requests[0]["headers"]["authorization"].asString(), "Bearer " + Narrow(kIdentityToken));
  }
}

TEST_F(UrlCatalogOAuthTest, OtherSiteThatRefusesTheIdentityTokenIsJoinedAsGuestOnce) {
  StoreIdentityToken();
  // The script answers one request with the refusal, and the next gets the server's usual page. A
  // second refusal would hide whether the guest form was accepted.
  ASSERT_TRUE(AddSiteScript(
      R"({"match": {"path": "/beta/nobrowser.php"}, "times": 1, "reply": {"status": 200, "body":)"
      R"( "<ssoconfig><status>FAILURE</status><Reason>AccessTokenExpired</Reason></ssoconfig>"}})"));
  ASSERT_TRUE(m_client.SNJoinOtherSite(StartParams(OtherOrigin(), L"1").c_str(), 1));
  CURLParam* pRecord = NextAnswer();
  ASSERT_NE(pRecord, nullptr);
  EXPECT_EQ(HIWORD(m_window.Messages().back().wParam), 106);
  // The follow-up body is used up by the guest request, so it cannot be sent again. The window
  // gets its answer after both requests.
  EXPECT_TRUE(pRecord->m_strFollowUpBody.empty());
  const Json::Value requests = SiteRequests(L"/beta/nobrowser.php");
  ASSERT_EQ(requests.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(requests[0]["body"].asString().rfind("AT=JM&QUN=alice&MK=555&", 0), 0u);
  EXPECT_EQ(requests[1]["body"].asString().rfind("AT=JM&DN=Ann&MK=555&", 0), 0u);
  EXPECT_FALSE(requests[1]["headers"].isMember("authorization"));
  EXPECT_EQ(GrantedCount(L"acme"), 0);
}

// Where no token may go (plain HTTP), the session ticket does not go either while OAuth is in use.
TEST_F(UrlCatalogOAuthTest, PlainHttpRequestCarriesNeitherTokenNorTicket) {
  const CPlainHttpServer server("127.0.0.1", 0,
                                "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  ASSERT_TRUE(server.Ready());
  auto* pRecord = new CTestRecord;
  // TearDown calls Release on the record that comes back with the answer, so a reference is taken
  // before the record is handed over.
  pRecord->AddRef();
  pRecord->m_nPacketType = 19;
  const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/acme/nobrowser.php";
  // The body given here already contains the ticket as SK=s%26k between other parameters, so the
  // client has to take it out of a finished body, not merely refrain from adding it.
  ASSERT_TRUE(
      m_client.AddOneHttpGet(19, url.c_str(), m_window.Get(), pRecord, L"AT=JM&MK=5&SK=s%26k&X=1", nullptr));
  ASSERT_TRUE(m_window.WaitFor(WM_URLRESPONSE, ++m_nAnswers));
  ASSERT_EQ(server.Bodies().size(), 1u);
  const std::string request = server.Heads().front() + "\r\n\r\n" + server.Bodies().front();
  // Head and body are joined so one search covers both. This check comes first and is fatal, since
  // the absence checks below would also hold for a request without its body.
  ASSERT_NE(request.find("AT=JM&MK=5"), std::string::npos) << request;
  EXPECT_EQ(request.find("SK="), std::string::npos) << request;
  EXPECT_EQ(request.find("s%26k"), std::string::npos) << request;
  EXPECT_EQ(request.find(m_strToken), std::string::npos) << request;
  EXPECT_EQ(request.find("Authorization"), std::string::npos) << request;
}

}  // namespace
}  // namespace kx::test
