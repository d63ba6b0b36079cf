// A login dialog is kept between logins and may have been made for another request's parent
// window: each login gives it to its own parent, so closing the earlier one leaves it. Whatever
// takes the dialog's window away while a login runs in it, that login is answered as closed, once,
// and the requests behind it go on.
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

class SignInKeptDialog : public ::testing::TestWithParam<KeptDialogCase> {
 protected:
  void SetUp() override {
    m_origin = TestSiteOrigin();
    ASSERT_FALSE(m_origin.empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    m_webViewAuthority = L"127.0.0.1" + m_origin.substr(m_origin.rfind(L':'));
    ASSERT_TRUE(m_config.SetWebView2(m_webViewAuthority, true));
  }
  void TearDown() override {
    if (!HasFailure()) return;
    for (const std::string& record : m_trace.Records()) std::printf("trace: %s\n", record.c_str());
  }
  std::wstring SiteUrl(const std::wstring& profile) const {
    const std::wstring origin = GetParam().webView ? L"https://" + m_webViewAuthority : m_origin;
    return origin + L"/" + FreshSiteName(profile);
  }

  CFeatureConfigWriter m_config;
  CTraceFile m_trace;
  std::wstring m_origin;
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

}  // namespace
}  // namespace kx::test
