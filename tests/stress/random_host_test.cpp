// The built module under a random host: a seeded schedule of export calls over several sites, both
// dialogs, the host's windows as parents, callback objects, WebView2 starts that fail, an OAuth site
// that rejects its token and failures of the site, checked call by call by the oracle.
//
// KX_STRESS_SEED replays a schedule (the seed is printed first), KX_STRESS_SEED=random draws one;
// KX_STRESS_CALLS makes it longer than the bounded default of every test run.
#include "stress/random_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "e2e/feature_config_writer.h"
#include "e2e/signin_host.h"
#include "e2e/site_control.h"
#include "platform/unique_resource.h"
#include "stress/stress_oracle.h"
#include "stress/watchdog.h"
#include "support/fixtures.h"

namespace kx::test::stress {
namespace {

// A schedule of this length takes 20 to 55 s under Wine; each run prints and records its time.
constexpr size_t kDefaultCalls = 100;
// The schedule that once ended the process part-way ("terminate called after throwing an instance
// of 'std::system_error'"), kept as a case of its own. It later met another fault, mostly under
// load: step 70, "cancelled without a cancel, a closed dialog or a destroyed window: ticket request
// #50 ... for form-...", the closed answer of a login whose parent had gone reaching a request of
// the same site made with a window that lived.
constexpr uint64_t kRegressionSeed = 1;
// Bounds against a hang, not speed checks: a call takes about 0.3 s on average on a loaded
// machine, and a step that makes no progress for kStallMs is caught on its own.
constexpr DWORD kBaseBoundMs = 60000;
constexpr DWORD kBoundPerCallMs = 500;
// The WebView2 dialog may pump for 10 s while it starts, and a drain step waits a few seconds.
constexpr DWORD kStallMs = 30000;
// The schedule of the suite's run.
constexpr uint64_t kSuiteSeed = 51;
// Nothing listens on port 1 of the loopback address.
constexpr wchar_t kUnreachableAuthority[] = L"127.0.0.1:1";

// Schedules that met a fault of the module before it was mended, each replayed from its seed with
// its number of calls; the comments quote what the oracle said then. The host's own steps follow
// from the seed alone, what it does inside callbacks and pumps also from their timing: a schedule
// meets the same road as long as the module's timing lets it (each met its fault in the runs that
// chose it).
struct FaultSchedule {
  const char* name;
  uint64_t seed;
  size_t calls;
  const char* meets;
};
constexpr FaultSchedule kFaultSchedules[] = {
    // Step 24: "no answer closed by the user (106, 108) within 4 s for the login whose visible
    // dialog went with window 4, the owner of the visible dialog, and not the parent of the latest
    // login request".
    {"KeptDialogDiesWithItsEarlierOwner", 4, 30,
     "a login shown in a dialog kept from a failed login of another parent is never answered when "
     "that earlier owner goes"},
    // Steps 6, 15 and 42: "support result 104 is not one that acme-... can give" and "support
    // result 104 with the site's refusal of the access token".
    {"RefusedRefreshIsNotTheSitesVerdict", 5, 30,
     "a refresh refused (invalid_grant) after the site rejected the token gives 104 with the "
     "rejection's text, not 101"},
    // Steps 39 to 56: "a later login call did not answer the login it displaced" and "never
    // answered: identity-service request ... made while the module pumped, WebView2 start fail:500".
    {"DirectLoginDuringAFailedStartIsAnswered", 2, 60,
     "a direct login made while a WebView2 dialog pumps its start is dropped when that start fails"},
    // Step 28: "the support reply of acme-... (the signed-in site) answered support request #17 of
    // sink 1 for direct-..."; its query ran on the WebView2 login object when the start failed.
    {"SupportReplyAfterAFailedStartStaysWithItsSite", 2, 100,
     "the support reply of the login object released after a failed WebView2 start answers another "
     "site's requests"},
};

uint64_t EnvNumber(const wchar_t* name, uint64_t fallback) {
  wchar_t value[64];
  const DWORD length = ::GetEnvironmentVariableW(name, value, ARRAYSIZE(value));
  if (length == 0 || length >= ARRAYSIZE(value)) return fallback;
  return std::wcstoull(value, nullptr, 10);
}

// The suite runs one schedule, the same each time, so that a failure there is the module's and can
// be replayed; KX_STRESS_SEED=random draws a new one for longer runs.
uint64_t ChooseSeed() {
  wchar_t value[16] = {};
  if (::GetEnvironmentVariableW(L"KX_STRESS_SEED", value, ARRAYSIZE(value)) &&
      std::wcscmp(value, L"random") == 0)
    return ((::GetTickCount64() * 2654435761ULL) ^ ::GetCurrentProcessId()) % 1000000007ULL;
  return EnvNumber(L"KX_STRESS_SEED", kSuiteSeed);
}

// The sites of a run, each with a name of its own, and what each may answer.
std::vector<SiteSpec> RunSites(const std::wstring& localhost, const std::wstring& webView2,
                               const std::wstring& oauthHost) {
  const DWORD ok = KXSSO_RESULT_SUCCESS;
  const DWORD net = KXSSO_RESULT_NETWORK_ERROR;
  const DWORD no = KXSSO_RESULT_NOT_SUPPORTED;
  std::vector<SiteSpec> sites;
  const auto add = [&](unsigned roles, const std::wstring& profile, const std::wstring& authority,
                       std::set<DWORD> ticket, std::set<DWORD> support, int siteType, bool faulty) {
    SiteSpec spec;
    spec.roles = roles;
    spec.name = FreshSiteName(profile);
    spec.authority = authority;
    spec.ticketResults = std::move(ticket);
    spec.supportResults = std::move(support);
    spec.siteType = siteType;
    spec.faulty = faulty;
    spec.webView2 = authority == webView2;
    sites.push_back(std::move(spec));
  };
  const unsigned all = kTicketRole | kSupportRole | kSiteTypeRole | kIdentityRole | kProviderRole;
  // Signed in already: the final page at once, in the browser control and in WebView2.
  add(all, L"direct", localhost, {ok}, {ok}, KXSSO_SITE_TYPE_SSO, false);
  add(kTicketRole | kSupportRole | kIdentityRole | kProviderRole, L"direct", webView2, {ok}, {ok},
      KXSSO_SITE_TYPE_SSO, false);
  // Through the identity provider's form, which signs the user in by itself.
  add(kTicketRole, L"scripted", localhost, {ok}, {ok}, KXSSO_SITE_TYPE_SSO, false);
  // The site's own form waits for the user, who closes it.
  add(kTicketRole | kIdentityRole, L"form", localhost, {}, {ok}, KXSSO_SITE_TYPE_SSO, false);
  add(kTicketRole, L"unauthorized", localhost, {KXSSO_RESULT_UNAUTHORIZED}, {ok}, KXSSO_SITE_TYPE_SSO, false);
  add(kTicketRole | kSupportRole | kSiteTypeRole, L"direct", kUnreachableAuthority, {net}, {net},
      KXSSO_SITE_TYPE_SSO, true);
  add(kSupportRole | kSiteTypeRole, L"nonsso", localhost, {}, {no}, KXSSO_SITE_TYPE_NON_SSO, false);
  add(kSupportRole | kSiteTypeRole, L"zj", localhost, {}, {ok}, KXSSO_SITE_TYPE_IDENTITY_SERVICE, false);
  // Its queries are delayed, refused, garbled and cut by scripts of the run.
  add(kSupportRole | kSiteTypeRole, L"acme", localhost, {}, {ok, no, net}, KXSSO_SITE_TYPE_SSO, true);
  // The same kinds in the WebView2 dialog, whose start the host makes fail: a login page that fails
  // (the dialog is kept), one that waits for the user, and queries that are slow or fail.
  add(kTicketRole, L"unauthorized", webView2, {KXSSO_RESULT_UNAUTHORIZED}, {ok}, KXSSO_SITE_TYPE_SSO, false);
  add(kTicketRole | kIdentityRole | kProviderRole, L"form", webView2, {}, {ok}, KXSSO_SITE_TYPE_SSO, false);
  add(kSupportRole | kSiteTypeRole, L"acme", webView2, {}, {ok, no, net}, KXSSO_SITE_TYPE_SSO, true);
  // The signed-in site with OAuth: its support query carries the stored token, which the site may
  // reject; a refresh that is refused, cut or too late leaves it unreachable (101), never refused.
  // Its host is its own: the token goes to every query for the signed-in site's host.
  add(kSupportRole, L"acme", oauthHost, {}, {ok, net}, KXSSO_SITE_TYPE_SSO, false);
  sites.back().oauth = true;
  return sites;
}

class RandomHost : public ::testing::Test {
 protected:
  void SetUp() override {
    m_origin = TestSiteOrigin();
    ASSERT_FALSE(m_origin.empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    const std::wstring port = m_origin.substr(m_origin.rfind(L':'));
    m_localhost = L"localhost" + port;
    m_webView2 = L"127.0.0.1" + port;
    m_oauthHost = L"127.0.0.2" + port;
    ASSERT_TRUE(m_config.SetWebView2(m_webView2, true));
  }

  void RunSchedule(uint64_t seed, size_t calls) {
    std::printf("stress: seed %llu, %zu calls (KX_STRESS_SEED, KX_STRESS_CALLS)\n",
                static_cast<unsigned long long>(seed), calls);
    std::fflush(stdout);
    RecordProperty("seed", std::to_string(seed));
    CProviderSignIn google(L"Google", "alice");
    CProviderSignIn office(L"Office365", "alice");
    CProviderSignIn facebook(L"Facebook", "alice");
    ASSERT_TRUE(google.Set() && office.Set() && facebook.Set());

    COracle oracle(RunSites(m_localhost, m_webView2, m_oauthHost));
    for (const SiteSpec& site : oracle.Sites()) {
      if (site.oauth) ASSERT_EQ(RunSeedTool(L"sign-in " + site.Url() + L" alice"), 0);
    }
    const ULONGLONG start = ::GetTickCount64();
    CSignInHost module;
    ASSERT_TRUE(module.Loaded());
    {
      CWatchdog watchdog(seed, kBaseBoundMs + static_cast<DWORD>(calls) * kBoundPerCallMs, kStallMs);
      CRandomHost host(module, oracle, watchdog, seed);
      host.Run(calls);
      const ULONGLONG elapsed = ::GetTickCount64() - start;
      std::printf("stress: %zu export calls, %zu requests accepted, %zu callbacks, %llu ms\n", host.Calls(),
                  oracle.Accepted(), oracle.Callbacks(), static_cast<unsigned long long>(elapsed));
      RecordProperty("milliseconds", std::to_string(elapsed));
    }
    for (const std::string& failure : oracle.Failures()) ADD_FAILURE() << failure;
    EXPECT_TRUE(oracle.Failures().empty())
        << "seed " << seed << " (KX_STRESS_SEED=" << seed << " replays it)";
    EXPECT_GT(oracle.Callbacks(), calls / 4) << "the schedule hardly got answers: it showed little";
  }

  CFeatureConfigWriter m_config;
  CSignedInSiteReset m_signedInSite;  // the suite's OAuth switch off again, and no signed-in site
  std::wstring m_origin;
  std::wstring m_localhost;
  std::wstring m_webView2;
  std::wstring m_oauthHost;
};

TEST_F(RandomHost, EveryAcceptedRequestIsAnsweredOnceByItsOwnSite) {
  RunSchedule(ChooseSeed(), static_cast<size_t>(EnvNumber(L"KX_STRESS_CALLS", kDefaultCalls)));
}

// This schedule once ended the process, and also met a direct login that displaced a ticket login
// in the browser-control dialog and got the failure of the page it replaced.
TEST_F(RandomHost, TheScheduleThatEndedTheProcessRunsToItsEnd) {
  RunSchedule(kRegressionSeed, kDefaultCalls);
}

class RandomHostFault : public RandomHost, public ::testing::WithParamInterface<FaultSchedule> {};

TEST_P(RandomHostFault, ScheduleThatMetAFaultRunsClean) {
  std::printf("stress: this schedule met: %s\n", GetParam().meets);
  RunSchedule(GetParam().seed, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Found, RandomHostFault, ::testing::ValuesIn(kFaultSchedules),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx::test::stress
