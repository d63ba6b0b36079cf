// kxsso-host.exe run as a plug-in host is: its command line, loading the module, and every
// command's road through the exports to the printed answer, against the stand-in module.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "examples/host_process.h"
#include "support/fixtures.h"

// The host's reading of the ticket XML, compiled into this program: the host itself links nothing
// that a test program could share.
#include "../../examples/host/ticket_fields.cpp"

namespace kx::test {
namespace {

constexpr DWORD kExitSuccess = 0;
constexpr DWORD kExitFailedResult = 1;
constexpr DWORD kExitUsage = 2;
constexpr DWORD kExitModule = 3;
constexpr DWORD kExitTimeout = 4;
constexpr DWORD kExitRefused = 5;

// What the stand-in prints when the host unloads it: the host shut it down exactly once first.
constexpr char kShutDownOnce[] = "fake module unloaded after 1 KXSSOUnit calls\r\n";

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

HostRun RunWithFake(const std::wstring& arguments) {
  return RunHost(BuiltHostPath(), L"--module " + Quoted(FakeModulePath()) + L" " + arguments);
}

// Each text occurs in `all`, each after the one before.
void ExpectInOrder(const std::string& all, const std::vector<std::string>& texts) {
  size_t from = 0;
  for (const std::string& text : texts) {
    const size_t at = all.find(text, from);
    ASSERT_NE(at, std::string::npos) << "missing, or out of order: \"" << text << "\" in:\n" << all;
    from = at + text.size();
  }
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(HostCommandLine, HelpListsEveryCommandAndOptionAndLoadsNothing) {
  const HostRun run = RunHost(BuiltHostPath(), L"--help --module " + Quoted(L"C:\\absent\\kxSSO.dll"));
  ASSERT_TRUE(run.ended) << run.err;
  EXPECT_EQ(run.exitCode, kExitSuccess);
  EXPECT_EQ(run.err, "");
  ExpectInOrder(run.out, {"Usage: kxsso-host COMMAND SITE_URL", "ticket SITE_URL", "support SITE_URL",
                          "site-type SITE_URL", "zj-ticket SITE_URL", "third-party-token SITE_URL",
                          "--module", "--timeout", "--parent", "--caption", "--cancel-after", "--unit-after",
                          "--show-secrets", "Exit codes:"});
}

struct UsageCase {
  const wchar_t* arguments;
  const char* error;
};

class HostUsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(HostUsageError, NamesTheProblemOnStandardErrorAndExitsTwoWithoutLoadingTheModule) {
  const HostRun run = RunWithFake(GetParam().arguments);
  ASSERT_TRUE(run.ended) << run.err;
  EXPECT_EQ(run.exitCode, kExitUsage);
  EXPECT_EQ(run.out, "") << "nothing is loaded or called";
  ExpectInOrder(run.err, {std::string("kxsso-host: ") + GetParam().error, "--help"});
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, HostUsageError,
    testing::Values(
        UsageCase{L"", "no command given"}, UsageCase{L"login https://h/s", "unknown command \"login\""},
        UsageCase{L"ticket", "ticket needs a site URL"},
        UsageCase{L"ticket https://h/s https://h/t", "unexpected argument \"https://h/t\""},
        UsageCase{L"ticket https://h/s --verbose", "unknown option --verbose"},
        UsageCase{L"ticket https://h/s --timeout", "--timeout needs a value"},
        UsageCase{L"ticket https://h/s --timeout soon", "--timeout takes seconds"},
        UsageCase{L"ticket https://h/s --timeout -1", "--timeout takes seconds"},
        UsageCase{L"ticket https://h/s --cancel-after 1.5", "--cancel-after takes milliseconds"},
        UsageCase{L"ticket https://h/s --unit-after 99999999999", "--unit-after takes milliseconds"},
        UsageCase{L"support https://h/s --force", "--force does not go with support"},
        UsageCase{L"site-type https://h/s --cancel-after 10", "--cancel-after does not go with site-type"},
        UsageCase{L"ticket https://h/s --email a@b.example", "--email does not go with ticket"},
        UsageCase{L"third-party-token https://h/s", "third-party-token needs --client"},
        UsageCase{L"third-party-token https://h/s --client myspace", "--client takes google"}));

TEST(HostModuleLoading, AMissingModuleIsNamedWithTheSystemError) {
  CTempDir dir;
  const std::wstring absent = dir.File(L"kxSSO.dll");
  const HostRun run = RunHost(BuiltHostPath(), L"ticket https://h/s --module " + Quoted(absent));
  ASSERT_TRUE(run.ended) << run.err;
  EXPECT_EQ(run.exitCode, kExitModule);
  EXPECT_EQ(run.out, "");
  ExpectInOrder(run.err, {"cannot load " + Narrow(absent), "error 126"});
}

TEST(HostModuleLoading, AModuleWithoutSomeExportsIsRefusedNamingThem) {
  const HostRun run =
      RunHost(BuiltHostPath(), L"support https://h/s --module " + Quoted(PartialFakeModulePath()));
  ASSERT_TRUE(run.ended) << run.err;
  EXPECT_EQ(run.exitCode, kExitModule);
  EXPECT_EQ(run.out, "fake module unloaded after 0 KXSSOUnit calls\r\n") << "no export is called";
  EXPECT_NE(run.err.find("lacks the exports KXCheckZJTicket, KXGetThirdPartyOAuthToken\r\n"),
            std::string::npos)
      << run.err;
}

TEST(HostModuleLoading, WithoutModuleOptionTheModuleBesideTheProgramIsLoaded) {
  CTempDir dir;
  ASSERT_TRUE(CopyFileTo(BuiltHostPath(), dir.File(L"kxsso-host.exe")));
  ASSERT_TRUE(CopyFileTo(FakeModulePath(), dir.File(L"kxSSO.dll")));
  const HostRun run = RunHost(dir.File(L"kxsso-host.exe"), L"support \"https://h/s?when=now\"");
  ASSERT_TRUE(run.ended) << run.err;
  EXPECT_EQ(run.exitCode, kExitSuccess) << run.err;
  ExpectInOrder(run.out,
                {"loaded " + Narrow(dir.File(L"kxSSO.dll")), "OnIsSupportSSO: 1 (success)", kShutDownOnce});
}

struct AnswerCase {
  const char* name;
  const wchar_t* arguments;
  DWORD exitCode;
  std::vector<std::string> out;  // in this order
  const char* err;               // nullptr: nothing on standard error
};

class HostAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(HostAnswer, IsPrintedAndSetsTheExitCode) {
  const AnswerCase& c = GetParam();
  const HostRun run = RunWithFake(c.arguments);
  ASSERT_TRUE(run.ended) << run.err;
  EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
  std::vector<std::string> expected = {"loaded "};
  expected.insert(expected.end(), c.out.begin(), c.out.end());
  expected.push_back(kShutDownOnce);
  ExpectInOrder(run.out, expected);
  if (c.err) {
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  } else {
    EXPECT_EQ(run.err, "");
  }
  const bool shown = std::wstring(c.arguments).find(L"--show-secrets") != std::wstring::npos;
  EXPECT_EQ(run.out.find("SECRET") != std::string::npos, shown) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HostAnswer,
    testing::Values(
        AnswerCase{"TicketInsideTheCall",
                   L"ticket \"https://h/s?when=now\"",
                   kExitSuccess,
                   {"OnGetSSOTicket: 1 (success)\r\n  ticket XML: 107 characters\r\n",
                    "KXGetSSOTicket returned TRUE\r\n"}},
        AnswerCase{
            "TicketFromTheMessageLoop",
            L"ticket \"https://h/s\" --force --oauth --parent --show-secrets",
            kExitSuccess,
            {"KXGetSSOTicket returned TRUE\r\n", "OnGetSSOTicket: 1 (success)\r\n",
             "ticket XML: <SSO_KX><ticket>fake-ticket-SECRET</ticket><echo>parent=window;force=1;oauth=1;"}},
        AnswerCase{"TicketFailure",
                   L"ticket \"https://h/s?result=107\"",
                   kExitFailedResult,
                   {"OnGetSSOTicket: 107 (the login page answered HTTP 401)\r\n  ticket XML: NULL\r\n"}},
        AnswerCase{"TicketWithChangedCallerData",
                   L"ticket \"https://h/s?lpdata=changed\"",
                   kExitFailedResult,
                   {"OnGetSSOTicket: 1 (success)"},
                   "lpData came back changed"},
        AnswerCase{
            "TicketCancelledAnswersInsideTheCancel",
            L"ticket \"https://h/s?when=never\" --cancel-after 20",
            kExitFailedResult,
            {"KXGetSSOTicket returned TRUE\r\n", "OnGetSSOTicket: 106 (cancelled)\r\n  ticket XML: NULL\r\n",
             "KXSSOCancel returned TRUE\r\n"}},
        AnswerCase{
            "SupportWithCaptionAndNoParent",
            L"support \"https://h/s\" --caption \"Sign in, please\"",
            kExitSuccess,
            {"KXSSOSetDlgCaption returned TRUE\r\n", "KXIsSupportSSO returned TRUE\r\n",
             "OnIsSupportSSO: 1 (success)\r\n  response: echo: url=https://h/s;parent=none;caption=Sign in, "
             "please\r\n"}},
        AnswerCase{"SupportNotSupported",
                   L"support \"https://h/s?result=104\"",
                   kExitFailedResult,
                   {"OnIsSupportSSO: 104 (the site does not support single sign-on)\r\n"}},
        AnswerCase{
            "SupportCancelled",
            L"support \"https://h/s?when=never\" --cancel-after 20",
            kExitFailedResult,
            {"OnIsSupportSSO: 106 (cancelled)\r\n  response: NULL\r\n", "KXSSOCancel returned TRUE\r\n"}},
        AnswerCase{"SiteType",
                   L"site-type \"https://h/s?sitetype=1\"",
                   kExitSuccess,
                   {"KXCheckSiteType returned TRUE\r\n",
                    "OnCheckSiteType: 0 (reply read)\r\n  site type: 1 (identity-service site)\r\n"}},
        AnswerCase{"SiteTypeUnreadable",
                   L"site-type \"https://h/s?result=150&sitetype=0\"",
                   kExitFailedResult,
                   {"OnCheckSiteType: 150 (reply not readable)\r\n  site type: 0 (none given)\r\n"}},
        AnswerCase{"SiteTypeRefused",
                   L"site-type \"https://h/s?refuse=1\" --timeout 30",
                   kExitRefused,
                   {"KXCheckSiteType returned FALSE\r\n"}},
        AnswerCase{"IdentityServiceTicket",
                   L"zj-ticket \"https://h/s\" --email a@b.example --oauth",
                   kExitSuccess,
                   {"KXCheckZJTicket returned\r\n",
                    "OnCheckZJTicket: 1 (success)\r\n  ticket: 16 characters\r\n"
                    "  user name: echo: email=a@b.example;oauth=1;parent=none\r\n"
                    "  access token: 16 characters\r\n  OAuth data: 15 characters\r\n"}},
        AnswerCase{"IdentityServiceTicketWithoutEmailShowingSecrets",
                   L"zj-ticket \"https://h/s?when=now\" --parent --show-secrets",
                   kExitSuccess,
                   {"OnCheckZJTicket: 1 (success)\r\n  ticket: zj-ticket-SECRET\r\n"
                    "  user name: echo: email=(null);oauth=0;parent=window\r\n"
                    "  access token: zj-access-SECRET\r\n  OAuth data: zj-oauth-SECRET\r\n",
                    "KXCheckZJTicket returned\r\n"}},
        AnswerCase{
            "ThirdPartyToken",
            L"third-party-token \"https://h/s\" --client Office365",
            kExitSuccess,
            {"KXGetThirdPartyOAuthToken returned\r\n",
             "OnGetThirdPartyOAuthToken: 1 (success)\r\n  user name: echo: client=1;parent=none\r\n"
             "  site URL: https://h/s\r\n  access token: 16 characters\r\n  OAuth data: 15 characters\r\n"}},
        AnswerCase{"ThirdPartyTokenWithAnyClientNumber",
                   L"third-party-token \"https://h/s\" --client 5",
                   kExitSuccess,
                   {"user name: echo: client=5;"}},
        AnswerCase{"ThirdPartyLoginClosed",
                   L"third-party-token \"https://h/s?result=108\" --client google",
                   kExitFailedResult,
                   {"OnGetThirdPartyOAuthToken: 108 (the user closed the identity-provider login)\r\n"
                    "  user name: \r\n  site URL: \r\n  access token: 0 characters\r\n"}}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(HostWaiting, NoAnswerWithinTheTimeoutExitsFourAfterShuttingTheModuleDown) {
  const HostRun run = RunWithFake(L"ticket \"https://h/s?when=never\" --timeout 0.2");
  ASSERT_TRUE(run.ended) << run.err;
  EXPECT_EQ(run.exitCode, kExitTimeout);
  EXPECT_EQ(run.out.find("OnGetSSOTicket"), std::string::npos);
  ExpectInOrder(run.out, {"KXGetSSOTicket returned TRUE\r\n", kShutDownOnce});
  EXPECT_NE(run.err.find("kxsso-host: no answer within 0.2 s\r\n"), std::string::npos) << run.err;
}

TEST(HostWaiting, UnitDuringTheRunEndsTheRequestWithoutAnAnswer) {
  // The stand-in's answer is due long after the unit call; the unit call stops it, as the module's
  // KXSSOUnit ends a login, so only the time-out ends the run.
  const HostRun run = RunWithFake(L"ticket \"https://h/s?delay=3000\" --unit-after 20 --timeout 0.5");
  ASSERT_TRUE(run.ended) << run.err;
  EXPECT_EQ(run.exitCode, kExitTimeout);
  EXPECT_EQ(run.out.find("OnGetSSOTicket"), std::string::npos) << run.out;
  ExpectInOrder(run.out, {"KXGetSSOTicket returned TRUE\r\n", "KXSSOUnit returned TRUE\r\n",
                          "fake module unloaded after 2 KXSSOUnit calls\r\n"});
}

TEST(HostTicketFields, EachFieldGetsALineAndUnknownOnesShowOnlyTheirLength) {
  // The stand-in's ticket XML holds the ticket and an "echo" field that no module sends.
  const HostRun run = RunWithFake(L"ticket \"https://h/s?when=now\"");
  ASSERT_TRUE(run.ended) << run.err;
  EXPECT_EQ(run.exitCode, kExitSuccess) << run.err;
  ExpectInOrder(run.out, {"  ticket XML: 107 characters\r\n", "    ticket: 18 characters\r\n",
                          "    echo: 42 characters\r\n", "KXGetSSOTicket returned TRUE\r\n"});

  const HostRun shown = RunWithFake(L"ticket \"https://h/s?when=now\" --show-secrets");
  ASSERT_TRUE(shown.ended) << shown.err;
  ExpectInOrder(shown.out, {"  ticket XML: <SSO_KX><ticket>fake-ticket-SECRET</ticket>"});
  EXPECT_EQ(shown.out.find("    ticket: "), std::string::npos) << "the whole XML is shown instead";
}

TEST(HostTicketFields, KnownFieldsArePlainAndTicketsTokensAndUnknownFieldsSecret) {
  const std::vector<kxhost::TicketField> fields = kxhost::TicketFields(
      L"<SSO_KX>\t\t<ticket>T&amp;1</ticket>\t\t<timetolive>3600</timetolive>\t\t<username>Ann "
      L"&lt;A&gt;</username>"
      L"<email/><siteurl>acme</siteurl><accesstoken>A</accesstoken><refreshtoken>R</refreshtoken>"
      L"<oauthdata>O</oauthdata><sitefullurl>https://h/acme</sitefullurl><dns>h:8443</dns>"
      L"<laterfield>L</laterfield>\t</SSO_KX>\r\n");
  struct Expected {
    const wchar_t* name;
    const wchar_t* value;
    bool secret;
  };
  const Expected expected[] = {{L"ticket", L"T&1", true},
                               {L"timetolive", L"3600", false},
                               {L"username", L"Ann <A>", false},
                               {L"email", L"", false},
                               {L"siteurl", L"acme", false},
                               {L"accesstoken", L"A", true},
                               {L"refreshtoken", L"R", true},
                               {L"oauthdata", L"O", true},
                               {L"sitefullurl", L"https://h/acme", false},
                               {L"dns", L"h:8443", false},
                               {L"laterfield", L"L", true}};
  ASSERT_EQ(fields.size(), std::size(expected));
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].name, expected[i].name) << i;
    EXPECT_EQ(fields[i].value, expected[i].value) << i;
    EXPECT_EQ(fields[i].secret, expected[i].secret) << Narrow(fields[i].name);
  }
}

TEST(HostTicketFields, BrokenXmlGivesNoFields) {
  const wchar_t* const broken[] = {
      L"",
      L"fake-ticket-SECRET",
      L"<SSO_KX>",
      L"<SSO_KX/>",
      L"<SSO_KX><ticket>T</SSO_KX>",
      L"<SSO_KX><ticket>T</ticket>",
      L"<SSO_KX><ticket>T</ticket></SSO_KX>trailing",
      L"<SSO_KX><ticket>T&bogus;</ticket></SSO_KX>",
      L"<SSO_KX><ticket>T&amp</ticket></SSO_KX>",
      L"<SSO_KX><ticket a=\"1\">T</ticket></SSO_KX>",
      L"<SSO_KX><ticket><inner>T</inner></ticket></SSO_KX>",
      L"<SSO_KX>text<ticket>T</ticket></SSO_KX>",
  };
  for (const wchar_t* xml : broken) EXPECT_TRUE(kxhost::TicketFields(xml).empty()) << Narrow(xml);
}

}  // namespace
}  // namespace kx::test
