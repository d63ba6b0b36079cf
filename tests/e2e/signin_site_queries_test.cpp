// The support and site-type queries through the built module's exports, against the test site's
// URL interface and XML service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/signin_host.h"
#include "e2e/site_control.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

// Runs support and site-type queries through a loaded module while the test site plays back
// scripted replies, delays and dropped connections. A test registers a script with the site,
// starts a query, and pumps until a sink has recorded the answer. The fixture's two Ask helpers
// wrap that sequence for one query at a time; tests of overlap, cancelling and unloading start the
// queries themselves. Scripts must be registered before the query they are meant for, and
// site-type answers are also compared with a registry value.
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr char kSupportPath[] = "/dispatcher/FederatedSSO.do";
constexpr char kXmlServicePath[] = "/TVOService/XMLService";
// Nothing listens on port 1 of the loopback address: the connection is refused.
constexpr wchar_t kUnreachableOrigin[] = L"https://127.0.0.1:1";

// Cuts each character to one byte, so it suits the ASCII names and URLs used here.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The text as a JSON string, quotes included.
std::string JsonText(const std::string& text) {
  // Escapes quotes and backslashes only, so the text must hold no line breaks or other control
  // characters. The input a"b becomes "a\"b".
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A script of the site for the next `times` requests of that path (and site, for the support
// query); `what` is the script's reply, delay or cut as JSON members.
bool Script(const char* path, const std::wstring& siteName, const std::string& what, int times = 1) {
  std::string match = std::string("{\"path\":\"") + path + "\"";
  // Without a site name the script matches on the path alone and is used up by whichever request
  // reaches that path next. The XML service scripts are registered this way.
  if (!siteName.empty()) match += ",\"query\":{\"siteurl\":" + JsonText(Narrow(siteName)) + "}";
  match += "}";
  // The text in what goes in unescaped, so it must already be JSON members without outer braces,
  // such as "delayMs":1500.
  const std::string json = "{\"match\":" + match + "," + what + ",\"times\":" + std::to_string(times) + "}";
  return SiteControl(L"POST", L"/_kx/scripts", json) == 201;
}

std::string Reply(int status, const std::string& body) {
  // Gives one JSON member for Script to embed. The body is escaped here, so callers pass plain
  // XML.
  return "\"reply\":{\"status\":" + std::to_string(status) + ",\"body\":" + JsonText(body) + "}";
}

std::string SupportReply(const std::string& status, const std::string& supportSso) {
  return "<ssoconfig><status>" + status + "</status><siteurl>x</siteurl><supportsso>" + supportSso +
         "</supportsso><protocol>SAML2.0</protocol></ssoconfig>";
}

std::string SiteTypeReply(const std::string& result, const std::string& siteType) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<serv:message xmlns:serv=\"http://www.tavro.example/schemas/2002/06/service\" "
         "xmlns:ep=\"http://www.tavro.example/schemas/2002/06/service/ep\"><serv:header><serv:response>"
         "<serv:result>" +
         result +
         "</serv:result></serv:response></serv:header><serv:body><serv:bodyContent>"
         "<ep:siteType>" +
         siteType + "</ep:siteType></serv:bodyContent></serv:body></serv:message>";
}

// Whether the site has received a support query for that site name.
bool SiteHasSupportQuery(const std::wstring& siteName) {
  std::string log;
  // The status is ignored because callers poll this inside PumpUntil: a false answer only leads to
  // another try.
  SiteControl(L"GET", L"/_kx/requests?path=/dispatcher/FederatedSSO.do&site=" + siteName, "", &log);
  return log.find(kSupportPath) != std::string::npos;
}

DWORD ReadSiteAuthType() {
  DWORD value = 0xFFFFFFFF;
  DWORD size = sizeof(value);
  // A missing value and one of another type both fail here and give 0xFFFFFFFF, which matches none
  // of the site types the tests expect.
  if (::RegGetValueW(HKEY_CURRENT_USER, kPluginsKey, L"SiteAuthType", RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS) {
    return 0xFFFFFFFF;
  }
  return value;
}

// A site-type sink of the test's own, which outlives the host that it is given to.
class CSiteTypeSink : public ISSOCheckSink {
 public:
  // The event is kept by reference and must outlive the sink.
  explicit CSiteTypeSink(const CCallbackEvent& event) : m_event(event) {}
  void OnCheckSiteType(DWORD dwResult, int siteType) override {
    // The answer is stored before onAnswer runs, so the hook sees a count of 1 during the first
    // callback.
    answers.emplace_back(dwResult, siteType);
    // Runs inside the module's callback, which lets a test call back into the module from there.
    if (onAnswer) onAnswer();
    m_event.Set();
  }
  void OnCheckZJTicket(DWORD dwResult, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR) override {
    // Only the result is kept; the tests using this sink check who was called, not the login's
    // texts.
    logins.push_back(dwResult);
    m_event.Set();
  }
  std::vector<std::pair<DWORD, int>> answers;
  std::vector<DWORD> logins;
  std::function<void()> onAnswer;

 private:
  const CCallbackEvent& m_event;
};

// Each test gets its own host and trace. A fatal failure in SetUp keeps the test body from running
// without a site or a module.
class SiteQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(TestSiteOrigin().empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    ASSERT_TRUE(host.Loaded());
  }
  static std::wstring SiteUrl(const std::wstring& name) { return TestSiteOrigin() + L"/" + name; }

  // Asks whether the site supports single sign-on and waits for the one answer.
  TicketResult AskSupport(const std::wstring& url) {
    // The sink keeps answers from earlier calls, so the wait is for growth beyond this count and
    // not for a first entry.
    const size_t before = host.ticketSink.supports.size();
    EXPECT_TRUE(host.IsSupportSSO(&host.ticketSink, nullptr, url.c_str(), &m_data));
    EXPECT_TRUE(host.PumpUntil([&] { return host.ticketSink.supports.size() > before; }));
    // After a timeout there may be no entry, and back() on an empty list is undefined; the caller
    // gets an empty result instead.
    if (host.ticketSink.supports.size() <= before) return {};
    return host.ticketSink.supports.back();
  }

  std::pair<DWORD, int> AskSiteType(const std::wstring& url) {
    const size_t before = host.checkSink.siteTypes.size();
    EXPECT_TRUE(host.CheckSiteType(&host.checkSink, url.c_str()));
    EXPECT_TRUE(host.PumpUntil([&] { return host.checkSink.siteTypes.size() > before; }));
    // The pair returned after a timeout equals no expected answer, so the caller's own checks fail
    // as well.
    if (host.checkSink.siteTypes.size() <= before) return {0xFFFFFFFF, -1};
    return host.checkSink.siteTypes.back();
  }

  // Declared before the host, so it is constructed first and destroyed last.
  CTraceFile trace;
  CSignInHost host;
  // Only its address matters: it is the caller's data pointer, which must come back with the
  // answer.
  int m_data = 0;
};

TEST_F(SiteQueries, SupportQueryAnswersFromTheSitesReply) {
  struct Case {
    const char* what;
    std::wstring profile;
    std::string script;  // empty: the site's own reply
    DWORD expected;
    // Whether the callback carries the reply's text. Replies with status 200 do, even when they
    // are not XML; the HTTP errors and the cut connection do not.
    bool hasText;
    int times = 1;  // the connection layer sends a request again on a dropped connection
  };
  const Case cases[] = {
      {"single-sign-on site", L"acme", "", KXSSO_RESULT_SUCCESS, true},
      {"site without it", L"nonsso", "", KXSSO_RESULT_NOT_SUPPORTED, true},
      {"status in lower case", L"acme", Reply(200, SupportReply("success", "1")), KXSSO_RESULT_SUCCESS, true},
      {"supportsso 2", L"acme", Reply(200, SupportReply("SUCCESS", "2")), KXSSO_RESULT_NOT_SUPPORTED, true},
      {"status FAILURE", L"acme", Reply(200, SupportReply("FAILURE", "1")), KXSSO_RESULT_NOT_SUPPORTED, true},
      {"two status elements", L"acme",
       Reply(200,
             "<ssoconfig><status>SUCCESS</status><status>SUCCESS</status><supportsso>1</supportsso>"
             "</ssoconfig>"),
       KXSSO_RESULT_NOT_SUPPORTED, true},
      {"not XML", L"acme", Reply(200, "supportsso=1"), KXSSO_RESULT_NOT_SUPPORTED, true},
      {"HTTP 500", L"acme", Reply(500, ""), KXSSO_RESULT_NOT_SUPPORTED, false},
      {"HTTP 404", L"acme", Reply(404, ""), KXSSO_RESULT_NOT_SUPPORTED, false},
      {"connection cut", L"acme", "\"cut\":true", KXSSO_RESULT_NETWORK_ERROR, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new name for each case keeps a script that was not fully used from answering the next
    // case's query.
    const std::wstring name = FreshSiteName(c.profile);
    if (!c.script.empty()) ASSERT_TRUE(Script(kSupportPath, name, c.script, c.times));
    const TicketResult result = AskSupport(SiteUrl(name));
    EXPECT_EQ(result.result, c.expected);
    EXPECT_EQ(result.hasText, c.hasText);
    EXPECT_EQ(result.data, &m_data);
    if (c.hasText && c.script.empty()) EXPECT_NE(result.text.find(L"<ssoconfig>"), std::wstring::npos);
  }
}

TEST_F(SiteQueries, UnreachableSiteAndUnusableUrlAreNetworkErrors) {
  EXPECT_EQ(AskSupport(std::wstring(kUnreachableOrigin) + L"/acme").result,
            static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));
  for (const wchar_t* url : {L"not a site url", L"https://good.example@127.0.0.1/acme", L"https:///acme"}) {
    SCOPED_TRACE(testing::Message() << Narrow(url));
    const TicketResult noHost = AskSupport(url);
    EXPECT_EQ(noHost.result, static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));
    EXPECT_FALSE(noHost.hasText);
  }
}

TEST_F(SiteQueries, SupportQueryWhoseTokenTheSiteRejectedEndsAsANetworkErrorWithoutAReply) {
  // A token that has not expired by its time, which the site no longer takes.
  const std::string rejection =
      Reply(200, "<ssoconfig><status>FAILURE</status><Reason>AccessTokenExpired</Reason></ssoconfig>");
  struct Case {
    const char* what;
    const char* profile;  // the site's profile for the refresh
    std::string resend;   // script for the query sent again after a good refresh
    // The result is a network error in both cases, so the grant's outcome is what tells them
    // apart.
    const char* outcome;  // of the refresh grant
  };
  const Case cases[] = {
      {"refresh refused", R"({"refreshError": "invalid_grant"})", "", "refused"},
      // The connection layer tries a dropped connection again by itself.
      {"re-send cut after a good refresh", "{}", "\"cut\":true", "granted"},
  };
  // Lives for the whole test because each case signs in to a site of its own.
  const CSignedInSiteReset reset;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring site = FreshSiteName(L"acme");
    const std::wstring url = SiteUrl(site);
    ASSERT_EQ(RunSeedTool(L"sign-in " + url + L" alice"), 0);
    ASSERT_EQ(SiteControl(L"PUT", L"/_kx/sites/" + site, c.profile), 200u);
    if (!c.resend.empty()) ASSERT_TRUE(Script(kSupportPath, site, c.resend, 10));
    // Registered after the re-send script although the first query must meet it. The second case
    // depends on this: a refresh is granted only if the rejection arrives before the cuts.
    ASSERT_TRUE(Script(kSupportPath, site, rejection));

    const TicketResult result = AskSupport(url);
    EXPECT_EQ(result.result, static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));
    EXPECT_FALSE(result.hasText) << Narrow(result.text);
    // Shows that a refresh was really tried; a query that failed without one would give the same
    // result and no text.
    std::string grants;
    ASSERT_EQ(SiteControl(L"GET", L"/_kx/sites/" + site + L"/grants", "", &grants), 200u);
    EXPECT_NE(grants.find(std::string("\"outcome\":\"") + c.outcome + "\""), std::string::npos) << grants;
  }
}

TEST_F(SiteQueries, EachSiteGetsItsOwnSupportAnswer) {
  const std::wstring sso = FreshSiteName(L"acme");
  const std::wstring non = FreshSiteName(L"nonsso");
  CTicketSink other(host.event);
  int otherData = 0;
  ASSERT_TRUE(host.IsSupportSSO(&host.ticketSink, nullptr, SiteUrl(sso).c_str(), &m_data));
  // Started before the first is answered, with another sink and data pointer, so a mix-up between
  // the two would show in either.
  ASSERT_TRUE(host.IsSupportSSO(&other, nullptr, SiteUrl(non).c_str(), &otherData));
  ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.supports.empty() && !other.supports.empty(); }));
  ASSERT_EQ(host.ticketSink.supports.size(), 1u);
  ASSERT_EQ(other.supports.size(), 1u);
  EXPECT_EQ(host.ticketSink.supports[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_EQ(other.supports[0].result, static_cast<DWORD>(KXSSO_RESULT_NOT_SUPPORTED));
  EXPECT_EQ(other.supports[0].data, &otherData);
}

TEST_F(SiteQueries, CancelledSupportQueryIsAnsweredOnceWithCancelled) {
  const std::wstring slow = FreshSiteName(L"acme");
  const std::wstring slower = FreshSiteName(L"acme");
  ASSERT_TRUE(Script(kSupportPath, slow, "\"delayMs\":1500"));
  // The later query is asked only after the site has the slow one, so its reply leaves at least
  // 1000 ms after the cancelled one's, and a stray second callback would have had time to arrive.
  ASSERT_TRUE(Script(kSupportPath, slower, "\"delayMs\":2500"));
  ASSERT_TRUE(host.IsSupportSSO(&host.ticketSink, nullptr, SiteUrl(slow).c_str(), &m_data));
  // The query is sent on a timer tick: wait until the site has it.
  CTicketSink later(host.event);
  ASSERT_TRUE(host.PumpUntil([&] { return SiteHasSupportQuery(slow); }));
  EXPECT_TRUE(host.Cancel(&host.ticketSink, KXSSO_REQUEST_SUPPORT));
  // Nothing is pumped between the cancel and this check, so the callback must have run inside the
  // cancel call.
  ASSERT_EQ(host.ticketSink.supports.size(), 1u) << "answered before KXSSOCancel returns";
  EXPECT_EQ(host.ticketSink.supports[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
  EXPECT_FALSE(host.Cancel(&host.ticketSink, KXSSO_REQUEST_SUPPORT)) << "nothing left to cancel";

  // A later query that the site answers after the cancelled one's reply was sent.
  ASSERT_TRUE(host.IsSupportSSO(&later, nullptr, SiteUrl(slower).c_str(), nullptr));
  ASSERT_TRUE(host.PumpUntil([&] { return !later.supports.empty(); }));
  EXPECT_EQ(later.supports[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_EQ(host.ticketSink.supports.size(), 1u) << "the cancelled request got a second callback";
}

TEST_F(SiteQueries, SiteTypeOfTheSitesProfiles) {
  struct Case {
    const wchar_t* profile;
    int siteType;
  };
  for (const Case& c : {Case{L"acme", KXSSO_SITE_TYPE_SSO}, Case{L"nonsso", KXSSO_SITE_TYPE_NON_SSO},
                        Case{L"zj", KXSSO_SITE_TYPE_IDENTITY_SERVICE}}) {
    SCOPED_TRACE(testing::Message() << Narrow(c.profile));
    const auto answer = AskSiteType(SiteUrl(FreshSiteName(c.profile)));
    EXPECT_EQ(answer.first, static_cast<DWORD>(KXSSO_RESULT_SITE_TYPE_READ));
    EXPECT_EQ(answer.second, c.siteType);
    // The module also stores the answer in the registry, and it must match what the callback
    // reported.
    EXPECT_EQ(ReadSiteAuthType(), static_cast<DWORD>(c.siteType));
  }
}

TEST_F(SiteQueries, SiteTypeOfUnusableReplies) {
  struct Case {
    const char* what;
    std::string script;
    DWORD result;
    int siteType;
  };
  // A reply that cannot be parsed is unreadable, while a well-formed one counts as read even if it
  // reports a failure or leaves the type empty.
  const Case cases[] = {
      {"not XML", Reply(200, "<html>maintenance"), KXSSO_RESULT_SITE_TYPE_UNREADABLE, KXSSO_SITE_TYPE_NONE},
      {"empty reply", Reply(500, ""), KXSSO_RESULT_SITE_TYPE_UNREADABLE, KXSSO_SITE_TYPE_NONE},
      {"result FAILURE", Reply(200, SiteTypeReply("FAILURE", "2")), KXSSO_RESULT_SITE_TYPE_READ,
       KXSSO_SITE_TYPE_UNSUCCESSFUL},
      {"no site type", Reply(200, SiteTypeReply("SUCCESS", "")), KXSSO_RESULT_SITE_TYPE_READ,
       KXSSO_SITE_TYPE_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The script names no site, so the query in this same pass has to use it up before the next
    // case registers its own.
    ASSERT_TRUE(Script(kXmlServicePath, L"", c.script));
    const auto answer = AskSiteType(SiteUrl(FreshSiteName(L"acme")));
    EXPECT_EQ(answer.first, c.result);
    EXPECT_EQ(answer.second, c.siteType);
    // The stored value must follow unusable replies too, so an earlier site's type does not
    // remain.
    EXPECT_EQ(ReadSiteAuthType(), static_cast<DWORD>(c.siteType));
  }
  const auto unreachable = AskSiteType(std::wstring(kUnreachableOrigin) + L"/acme");
  EXPECT_EQ(unreachable.first, static_cast<DWORD>(KXSSO_RESULT_SITE_TYPE_UNREADABLE));
}

TEST_F(SiteQueries, SiteTypeRefusesUrlsWithoutHostOrSite) {
  for (const wchar_t* url :
       {static_cast<const wchar_t*>(nullptr), L"", L"https://localhost:8443", L"https:///acme"}) {
    SCOPED_TRACE(testing::Message() << (url ? Narrow(url) : "NULL"));
    EXPECT_FALSE(host.CheckSiteType(&host.checkSink, url));
  }
  // Nothing was kept: a good query afterwards runs and is answered once.
  const auto answer = AskSiteType(SiteUrl(FreshSiteName(L"nonsso")));
  EXPECT_EQ(answer.second, KXSSO_SITE_TYPE_NON_SSO);
  // The count covers the refused calls as well: a late answer to one of them would make it more
  // than one.
  EXPECT_EQ(host.checkSink.siteTypes.size(), 1u);
}

TEST_F(SiteQueries, SecondSiteTypeCallDuringTheFirstIsNotAnswered) {
  // Holds the first query open for a second so that the next call falls inside it.
  ASSERT_TRUE(Script(kXmlServicePath, L"", "\"delayMs\":1000"));
  CSiteTypeSink second(host.event);
  ASSERT_TRUE(host.CheckSiteType(&host.checkSink, SiteUrl(FreshSiteName(L"zj")).c_str()));
  // The call reports success although its sink is never answered, so the return value does not
  // promise a callback.
  EXPECT_TRUE(host.CheckSiteType(&second, SiteUrl(FreshSiteName(L"nonsso")).c_str()));
  ASSERT_TRUE(host.PumpUntil([&] { return !host.checkSink.siteTypes.empty(); }));
  ASSERT_EQ(host.checkSink.siteTypes.size(), 1u);
  EXPECT_EQ(host.checkSink.siteTypes[0].second, KXSSO_SITE_TYPE_IDENTITY_SERVICE);
  EXPECT_TRUE(second.answers.empty()) << "the second caller is not kept";
}

TEST_F(SiteQueries, SiteTypeCallbackMayAskAgain) {
  CSiteTypeSink sink(host.event);
  const std::wstring again = SiteUrl(FreshSiteName(L"nonsso"));
  BOOL accepted = FALSE;
  sink.onAnswer = [&] {
    // Asks again only on the first answer; without the count each answer would start another
    // query.
    if (sink.answers.size() == 1) accepted = host.CheckSiteType(&sink, again.c_str());
  };
  ASSERT_TRUE(host.CheckSiteType(&sink, SiteUrl(FreshSiteName(L"zj")).c_str()));
  ASSERT_TRUE(host.PumpUntil([&] { return sink.answers.size() >= 2; }));
  // The repeated call was made while the first callback was still running, so the module must
  // already accept a new query at that point.
  EXPECT_TRUE(accepted);
  EXPECT_EQ(sink.answers[0].second, KXSSO_SITE_TYPE_IDENTITY_SERVICE);
  EXPECT_EQ(sink.answers[1].second, KXSSO_SITE_TYPE_NON_SSO) << "the second query was really sent";
}

TEST_F(SiteQueries, SiteTypeAndIdentityServiceLoginAnswerTheirOwnCallers) {
  // Keeps the site-type query open while the login starts, so both callers are waiting at once.
  ASSERT_TRUE(Script(kXmlServicePath, L"", "\"delayMs\":1000"));
  CSiteTypeSink siteTypeCaller(host.event);
  // Of the same class as the other caller, so a misdirected answer would land in its other list
  // and be seen.
  CSiteTypeSink loginCaller(host.event);
  ASSERT_TRUE(host.CheckSiteType(&siteTypeCaller, SiteUrl(FreshSiteName(L"zj")).c_str()));
  host.CheckZJTicket(&loginCaller, nullptr, SiteUrl(FreshSiteName(L"direct")).c_str(), nullptr, FALSE);
  ASSERT_TRUE(host.PumpUntil([&] { return !siteTypeCaller.answers.empty() && !loginCaller.logins.empty(); }));
  EXPECT_EQ(siteTypeCaller.answers.size(), 1u);
  EXPECT_TRUE(siteTypeCaller.logins.empty());
  EXPECT_EQ(loginCaller.logins.size(), 1u);
  EXPECT_TRUE(loginCaller.answers.empty()) << "the site type went to the login's caller";
}

// A host that frees the module while its queries run gets no late callback; the queries' replies
// arrive while a second copy of the module is used on the same thread.
TEST(SiteQueriesUnload, FreedModuleMakesNoLateCallback) {
  ASSERT_FALSE(TestSiteOrigin().empty());
  CCallbackEvent event;
  // Both sinks are declared outside the first host's block, so they still exist to record a
  // callback made after the module is freed.
  CTicketSink support(event);
  CSiteTypeSink siteType(event);
  const std::wstring slow = FreshSiteName(L"acme");
  const std::wstring slower = FreshSiteName(L"acme");
  ASSERT_TRUE(Script(kSupportPath, slow, "\"delayMs\":1500"));
  ASSERT_TRUE(Script(kXmlServicePath, L"", "\"delayMs\":1500"));
  // Asked only after the first host is gone, so its reply comes at least 1500 ms after the slow
  // support reply is due. Waiting for it gives a late callback time to show.
  ASSERT_TRUE(Script(kSupportPath, slower, "\"delayMs\":3000"));
  {
    CSignInHost first;
    ASSERT_TRUE(first.Loaded());
    ASSERT_TRUE(first.IsSupportSSO(&support, nullptr, (TestSiteOrigin() + L"/" + slow).c_str(), nullptr));
    ASSERT_TRUE(first.CheckSiteType(&siteType, (TestSiteOrigin() + L"/" + FreshSiteName(L"zj")).c_str()));
    // The module must be freed with the query already at the site, not while it is still waiting
    // to be sent.
    ASSERT_TRUE(first.PumpUntil([&] { return SiteHasSupportQuery(slow); }));
  }  // KXSSOUnit and FreeLibrary
  CSignInHost second;
  ASSERT_TRUE(second.Loaded());
  // The checks inside are EXPECT because a fatal assertion returns without a value and cannot be
  // used in a lambda that returns one.
  const TicketResult answer = [&] {
    EXPECT_TRUE(second.IsSupportSSO(&second.ticketSink, nullptr, (TestSiteOrigin() + L"/" + slower).c_str(),
                                    nullptr));
    EXPECT_TRUE(second.PumpUntil([&] { return !second.ticketSink.supports.empty(); }));
    return second.ticketSink.supports.empty() ? TicketResult{} : second.ticketSink.supports[0];
  }();
  EXPECT_EQ(answer.result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_TRUE(support.supports.empty()) << "a support answer reached the freed module's host";
  EXPECT_TRUE(siteType.answers.empty()) << "a site-type answer reached the freed module's host";
}

}  // namespace
}  // namespace kx::test
