// A login dialog is kept between logins and may have been made for another request's parent
// window: each login gives it to its own parent, so closing the earlier one leaves it. Whatever
// takes the dialog's window away while a login runs in it, that login is answered as closed, once,
// and the requests behind it go on. A parent that goes ends only the requests made with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>

#include "e2e/feature_config_writer.h"
#include "e2e/signin_host.h"
#include "e2e/site_control.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

enum class EFirst {
  kTicket401,            // a ticket login whose page answers 401: 107, the dialog is kept hidden
  kIdentityServiceForm,  // an identity-service login on a form, displaced by the second login
};
enum class ESecond { kTicket, kIdentityService, kIdentityProvider };

struct KeptDialogCase {
  const char* what;
  bool webView;
  EFirst first;
  ESecond second;
};

void PrintTo(const KeptDialogCase& param, std::ostream* out) { *out << param.what; }

// A hidden top-level window of the host, as a plug-in's frame would be.
platform::CWindowHandle MakeTopLevelWindow(const wchar_t* title) {
  return platform::CWindowHandle(::CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
}

// A window of this thread that `owner` owns (a kept login dialog, hidden or not), or NULL.
HWND OwnedWindow(HWND owner) {
  struct Search {
    HWND owner;
    HWND found = nullptr;
  } search{owner};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (::GetWindow(window, GW_OWNER) != s->owner) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The test site's origin, and the module's trace printed when a test failed.
class SignInWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    m_origin = TestSiteOrigin();
    ASSERT_FALSE(m_origin.empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
  }
  void TearDown() override {
    if (!HasFailure()) return;
    for (const std::string& record : m_trace.Records()) std::printf("trace: %s\n", record.c_str());
  }
  std::wstring SiteUrl(const std::wstring& profile) const { return m_origin + L"/" + FreshSiteName(profile); }

  CTraceFile m_trace;
  std::wstring m_origin;
};

class SignInKeptDialog : public SignInWindows, public ::testing::WithParamInterface<KeptDialogCase> {
 protected:
  void SetUp() override {
    SignInWindows::SetUp();
    if (HasFatalFailure()) return;
    m_webViewAuthority = L"127.0.0.1" + m_origin.substr(m_origin.rfind(L':'));
    ASSERT_TRUE(m_config.SetWebView2(m_webViewAuthority, true));
  }
  std::wstring SiteUrl(const std::wstring& profile) const {
    if (!GetParam().webView) return SignInWindows::SiteUrl(profile);
    return L"https://" + m_webViewAuthority + L"/" + FreshSiteName(profile);
  }

  CFeatureConfigWriter m_config;
  std::wstring m_webViewAuthority;
};

TEST_P(SignInKeptDialog, LoginOutlivesAnEarlierParentAndEndsAsClosedWhenItsDialogGoes) {
  const KeptDialogCase& param = GetParam();
  CProviderSignIn provider(L"Google", "");  // the provider's form waits for the user
  ASSERT_TRUE(provider.Set());
  CSignInHost host;
  ASSERT_TRUE(host.Loaded());
  platform::CWindowHandle parent1 = MakeTopLevelWindow(L"P1");
  const platform::CWindowHandle parent2 = MakeTopLevelWindow(L"P2");
  ASSERT_TRUE(parent1 && parent2);

  // The first request makes the dialog, owned by P1, and leaves it for the next login.
  if (param.first == EFirst::kTicket401) {
    ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, parent1.Get(), SiteUrl(L"unauthorized").c_str(), TRUE,
                                  FALSE, nullptr));
    ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty(); }));
    ASSERT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_UNAUTHORIZED));
  } else {
    host.CheckZJTicket(&host.checkSink, parent1.Get(), SiteUrl(L"form").c_str(), nullptr, FALSE);
    ASSERT_TRUE(host.PumpUntil([&] { return host.VisibleDialog() != nullptr; }));
  }

  // The second login runs in that dialog for P2.
  const size_t ticketBefore = host.ticketSink.tickets.size();
  const size_t checkBefore = param.first == EFirst::kIdentityServiceForm ? 1 : 0;
  std::function<size_t()> answers;
  DWORD closed = KXSSO_RESULT_CANCELLED;
  switch (param.second) {
    case ESecond::kTicket:
      ASSERT_TRUE(
          host.GetSSOTicket(&host.ticketSink, parent2.Get(), SiteUrl(L"form").c_str(), TRUE, FALSE, nullptr));
      answers = [&] { return host.ticketSink.tickets.size() - ticketBefore; };
      break;
    case ESecond::kIdentityService:
      host.CheckZJTicket(&host.checkSink, parent2.Get(), SiteUrl(L"form").c_str(), nullptr, FALSE);
      answers = [&] { return host.checkSink.logins.size() - checkBefore; };
      break;
    case ESecond::kIdentityProvider:
      host.GetThirdPartyOAuthToken(&host.thirdPartySink, parent2.Get(), 0, SiteUrl(L"acme").c_str());
      answers = [&] { return host.thirdPartySink.results.size(); };
      closed = KXSSO_RESULT_THIRD_PARTY_CLOSED;
      break;
  }
  HWND dialog = nullptr;
  ASSERT_TRUE(host.PumpUntil([&] { return (dialog = host.VisibleDialog()) != nullptr; }));
  if (param.first == EFirst::kIdentityServiceForm) {
    ASSERT_EQ(host.checkSink.logins.size(), 1u);
    EXPECT_EQ(host.checkSink.logins[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED))
        << "the displaced login is told";
  }
  ASSERT_EQ(answers(), 0u) << "the second login waits for the user";
  ASSERT_EQ(::GetWindow(dialog, GW_OWNER), parent2.Get())
      << "the kept dialog belongs to the second login's parent";

  parent1.Reset();
  ASSERT_TRUE(::IsWindow(dialog)) << "closing the earlier parent leaves the second login's dialog";
  ASSERT_EQ(answers(), 0u);

  // The window goes from outside while the login runs in it.
  ::DestroyWindow(dialog);
  ASSERT_TRUE(host.PumpUntil([&] { return answers() > 0; }, 10000)) << "the second login is answered";
  ASSERT_EQ(answers(), 1u);

  // The queue goes on: a later request signs in, and the ended login is not answered again.
  const size_t ticketsBefore = host.ticketSink.tickets.size();
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(L"direct").c_str(), TRUE, FALSE, nullptr));
  ASSERT_TRUE(host.PumpUntil([&] { return host.ticketSink.tickets.size() > ticketsBefore; }));
  EXPECT_EQ(host.ticketSink.tickets.back().result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  ASSERT_EQ(host.ticketSink.tickets.size(), ticketsBefore + 1);
  if (param.second != ESecond::kTicket) ASSERT_EQ(answers(), 1u);
  switch (param.second) {
    case ESecond::kTicket:
      EXPECT_EQ(host.ticketSink.tickets[ticketBefore].result, closed);
      EXPECT_FALSE(host.ticketSink.tickets[ticketBefore].hasText);
      break;
    case ESecond::kIdentityService:
      EXPECT_EQ(host.checkSink.logins.back().result, closed);
      EXPECT_TRUE(host.checkSink.logins.back().ticket.empty());
      break;
    case ESecond::kIdentityProvider:
      EXPECT_EQ(host.thirdPartySink.results.back().result, closed);
      EXPECT_TRUE(host.thirdPartySink.results.back().accessToken.empty());
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, SignInKeptDialog,
    ::testing::Values(KeptDialogCase{"BrowserControlTicket", false, EFirst::kTicket401, ESecond::kTicket},
                      KeptDialogCase{"BrowserControlIdentityService", false, EFirst::kTicket401,
                                     ESecond::kIdentityService},
                      KeptDialogCase{"BrowserControlIdentityProvider", false, EFirst::kTicket401,
                                     ESecond::kIdentityProvider},
                      KeptDialogCase{"WebView2IdentityService", true, EFirst::kIdentityServiceForm,
                                     ESecond::kIdentityService},
                      KeptDialogCase{"WebView2IdentityProvider", true, EFirst::kIdentityServiceForm,
                                     ESecond::kIdentityProvider}),
    [](const ::testing::TestParamInfo<KeptDialogCase>& info) { return std::string(info.param.what); });

// Ticket requests and the windows they were made with: a window that goes ends the requests made
// with it as closed, and no others, whether their login runs or waits in the queue.
using SignInParentGone = SignInWindows;

TEST_F(SignInParentGone, RequestsOfTheSiteMadeWithAnotherWindowOutliveTheWindowThatWent) {
  CSignInHost host;
  ASSERT_TRUE(host.Loaded());
  CTicketSink other(host.event);
  CTicketSink third(host.event);
  platform::CWindowHandle parent1 = MakeTopLevelWindow(L"P1");
  const platform::CWindowHandle parent2 = MakeTopLevelWindow(L"P2");
  ASSERT_TRUE(parent1 && parent2);
  const std::wstring site = SiteUrl(L"form");  // its login page waits for the user

  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, parent1.Get(), site.c_str(), TRUE, FALSE, nullptr));
  HWND dialog = nullptr;
  ASSERT_TRUE(host.PumpUntil([&] { return (dialog = host.VisibleDialog()) != nullptr; }));
  ASSERT_EQ(::GetWindow(dialog, GW_OWNER), parent1.Get());
  // The same site, asked by two more sinks with another window and with none: both wait.
  ASSERT_TRUE(host.GetSSOTicket(&other, parent2.Get(), site.c_str(), TRUE, FALSE, nullptr));
  ASSERT_TRUE(host.GetSSOTicket(&third, nullptr, site.c_str(), TRUE, FALSE, nullptr));

  parent1.Reset();
  ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty(); }, 10000));
  EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
  // The next request of the site gets a login of its own, in a dialog of its own window.
  ASSERT_TRUE(host.PumpUntil([&] {
    const HWND next = host.VisibleDialog();
    const bool answered = !other.tickets.empty() || !third.tickets.empty();
    return answered || (next != nullptr && ::GetWindow(next, GW_OWNER) == parent2.Get());
  }));
  ASSERT_TRUE(other.tickets.empty() && third.tickets.empty()) << "a request not made with P1 was answered";
  dialog = host.VisibleDialog();

  // The user closes that dialog: the site's login was declined, for both waiting requests.
  ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(host.PumpUntil([&] { return !other.tickets.empty() && !third.tickets.empty(); }, 10000));
  for (const CTicketSink* sink : {&other, &third}) {
    ASSERT_EQ(sink->tickets.size(), 1u);
    EXPECT_EQ(sink->tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
    EXPECT_FALSE(sink->tickets[0].hasText);
  }
  EXPECT_EQ(host.ticketSink.tickets.size(), 1u);
}

// The request behind the running one was made with a window that goes before its turn.
struct QueuedCase {
  const char* what;
  bool keptDialog;  // the running login fails (401) and leaves its dialog, else the user closes it
};

void PrintTo(const QueuedCase& param, std::ostream* out) { *out << param.what; }

class SignInQueuedParentGone : public SignInParentGone, public ::testing::WithParamInterface<QueuedCase> {};

TEST_P(SignInQueuedParentGone, QueuedRequestWhoseWindowWentIsClosedWithoutALogin) {
  CSignInHost host;
  ASSERT_TRUE(host.Loaded());
  CTicketSink queued(host.event);
  platform::CWindowHandle parent1 = MakeTopLevelWindow(L"P1");
  const platform::CWindowHandle parent2 = MakeTopLevelWindow(L"P2");
  ASSERT_TRUE(parent1 && parent2);
  const bool kept = GetParam().keptDialog;

  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, parent2.Get(),
                                SiteUrl(kept ? L"unauthorized" : L"form").c_str(), TRUE, FALSE, nullptr));
  // A site that signs in at once, were its login started.
  ASSERT_TRUE(host.GetSSOTicket(&queued, parent1.Get(), SiteUrl(L"direct").c_str(), TRUE, FALSE, nullptr));
  if (!kept) ASSERT_TRUE(host.PumpUntil([&] { return host.VisibleDialog() != nullptr; }));
  parent1.Reset();
  if (!kept) ::PostMessageW(host.VisibleDialog(), WM_CLOSE, 0, 0);

  ASSERT_TRUE(host.PumpUntil([&] { return !queued.tickets.empty(); }));
  ASSERT_EQ(host.ticketSink.tickets.size(), 1u);
  EXPECT_EQ(host.ticketSink.tickets[0].result,
            static_cast<DWORD>(kept ? KXSSO_RESULT_UNAUTHORIZED : KXSSO_RESULT_CANCELLED));
  EXPECT_EQ(queued.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
  EXPECT_FALSE(queued.tickets[0].hasText);
  // No login ran for it: a kept dialog stays as the last login left it.
  if (kept) EXPECT_NE(OwnedWindow(parent2.Get()), nullptr) << "the kept dialog was taken for the request";

  // The queue goes on.
  ASSERT_TRUE(host.GetSSOTicket(&queued, parent2.Get(), SiteUrl(L"direct").c_str(), TRUE, FALSE, nullptr));
  ASSERT_TRUE(host.PumpUntil([&] { return queued.tickets.size() > 1; }));
  EXPECT_EQ(queued.tickets[1].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_EQ(queued.tickets.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SignInQueuedParentGone,
                         ::testing::Values(QueuedCase{"KeptDialog", true}, QueuedCase{"ClosedDialog", false}),
                         [](const ::testing::TestParamInfo<QueuedCase>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
}  // namespace kx::test
