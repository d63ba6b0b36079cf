// Federated ticket requests through the built module and the browser control over Chromium:
// the module's queue, its hidden login dialog, and the site's pages end to end.
#include <gtest/gtest.h>

#include "e2e/secret_scan.h"
#include "e2e/signin_host.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

// Drives ticket requests through a loaded module and checks what its callbacks deliver: a ticket,
// a failure code or a cancellation. A test either calls RequestTicket, which asks and pumps
// messages until the answer is in, or starts the request itself, waits for the login dialog and
// then cancels or closes it. Results gather in the host's ticket sink in order of arrival, so
// tests index them or compare counts. The address of m_data goes out with these requests and is
// expected back unchanged. Nothing arrives unless the test pumps, apart from the callback that
// Cancel makes before it returns.
class SignInTicket : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(TestSiteOrigin().empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    ASSERT_TRUE(host.Loaded());
  }
  std::wstring SiteUrl(const std::wstring& name) const { return TestSiteOrigin() + L"/" + name; }
  std::wstring Authority() const { return TestSiteOrigin().substr(std::wstring(L"https://").size()); }

  // Asks for a ticket and waits for its one callback.
  TicketResult RequestTicket(const std::wstring& url, BOOL bUseOAuth = FALSE) {
    // Counting from the results already present lets one test call this repeatedly: with two
    // earlier tickets, the wait ends at the third.
    const size_t before = host.ticketSink.tickets.size();
    EXPECT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, url.c_str(), TRUE, bUseOAuth, &m_data));
    EXPECT_TRUE(host.PumpUntil([&] { return host.ticketSink.tickets.size() > before; }));
    // The EXPECT above records a timeout but does not leave the function, and back() on an empty
    // vector would be undefined. The default result returned here lets the caller's own checks go
    // on.
    if (host.ticketSink.tickets.size() <= before) return {};
    // Catches a request that was answered twice by the time the wait ended.
    EXPECT_EQ(host.ticketSink.tickets.size(), before + 1);
    return host.ticketSink.tickets.back();
  }

  // Waits until the login dialog is shown because a page wants the user.
  HWND WaitForVisibleDialog() {
    HWND dialog = nullptr;
    // An arriving ticket also ends the wait, so a login that finishes without the user yields null
    // at once and not after the full timeout. Null thus means either that an answer came first or
    // that time ran out.
    host.PumpUntil(
        [&] { return (dialog = host.VisibleDialog()) != nullptr || !host.ticketSink.tickets.empty(); });
    return dialog;
  }

  CTraceFile trace;  // before the host, so that the module traces into it
  CSignInHost host;
  // Only the address matters; the value is never read.
  int m_data = 0;
};

TEST_F(SignInTicket, SignedInSiteGivesItsTicketWithoutShowingTheDialog) {
  const std::wstring name = FreshSiteName(L"direct");
  const TicketResult result = RequestTicket(SiteUrl(name));
  ASSERT_EQ(result.result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  ASSERT_TRUE(result.hasText);
  EXPECT_EQ(result.data, &m_data);
  EXPECT_FALSE(TicketElement(result.text, L"ticket").empty());
  EXPECT_EQ(TicketElement(result.text, L"siteurl"), name);
  EXPECT_EQ(TicketElement(result.text, L"dns"), Authority());
  EXPECT_EQ(TicketElement(result.text, L"timetolive"), L"3600");
  EXPECT_TRUE(TicketElement(result.text, L"accesstoken").empty()) << "no OAuth asked for";
  EXPECT_EQ(host.VisibleDialog(), nullptr);
}

TEST_F(SignInTicket, IdentityProviderRoadEndsInTheSitesTicket) {
  // The provider's form signs the profile's user in by itself, then the SAML response is posted.
  const std::wstring name = FreshSiteName(L"scripted");
  const TicketResult result = RequestTicket(SiteUrl(name));
  ASSERT_EQ(result.result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_FALSE(TicketElement(result.text, L"ticket").empty());
  EXPECT_EQ(TicketElement(result.text, L"siteurl"), name);
}

TEST_F(SignInTicket, OAuthRequestCarriesTheAccessTokenAndTheRefreshTokenInsideOAuthData) {
  const TicketResult result = RequestTicket(SiteUrl(FreshSiteName(L"direct")), TRUE);
  ASSERT_EQ(result.result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  const std::wstring accessToken = TicketElement(result.text, L"accesstoken");
  EXPECT_FALSE(accessToken.empty());
  EXPECT_TRUE(TicketElement(result.text, L"refreshtoken").empty());
  const std::string record = DecodeBase64(TicketElement(result.text, L"oauthdata"));
  // The text searched for is an opening quote and the start of a key, so any key beginning with
  // "refresh" matches. On failure only the record's length is printed, not the tokens in it.
  EXPECT_NE(record.find("\"refresh"), std::string::npos) << record.size();
  // Narrowing character by character keeps the token intact only while it is plain ASCII.
  EXPECT_NE(record.find(std::string(accessToken.begin(), accessToken.end())), std::string::npos);
}

TEST_F(SignInTicket, SixThousandCharacterTicketAndTokenArriveWhole) {
  const TicketResult result = RequestTicket(SiteUrl(FreshSiteName(L"bigtoken")), TRUE);
  ASSERT_EQ(result.result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_EQ(TicketElement(result.text, L"ticket").size(), 6000u);
  EXPECT_EQ(TicketElement(result.text, L"accesstoken").size(), 6000u);
}

TEST_F(SignInTicket, FailuresOfTheLoginPageGiveTheirResultCodes) {
  struct Case {
    const char* what;
    std::wstring url;
    DWORD expected;
  };
  const Case cases[] = {
      {"HTTP 401", SiteUrl(FreshSiteName(L"unauthorized")), KXSSO_RESULT_UNAUTHORIZED},
      // Nothing listens on port 1 of the loopback address.
      {"unreachable", L"https://127.0.0.1:1/" + FreshSiteName(L"direct"), KXSSO_RESULT_NETWORK_ERROR},
  };
  // The cases share one host, so each also runs after whatever the previous failure left behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TicketResult result = RequestTicket(c.url);
    EXPECT_EQ(result.result, c.expected);
    EXPECT_FALSE(result.hasText);
  }
  // The dialog stays usable: the next request signs in.
  EXPECT_EQ(RequestTicket(SiteUrl(FreshSiteName(L"direct"))).result,
            static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
}

TEST_F(SignInTicket, CancelStopsALoginThatWaitsForTheUser) {
  // The site's own form needs the user: the dialog is shown and the request stays queued.
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(FreshSiteName(L"form")).c_str(), TRUE,
                                FALSE, &m_data));
  // Cancelling before the dialog is up could hit a request whose login has not begun, which would
  // be a different case.
  ASSERT_NE(WaitForVisibleDialog(), nullptr);
  ASSERT_TRUE(host.ticketSink.tickets.empty());
  EXPECT_TRUE(host.Cancel(&host.ticketSink, KXSSO_REQUEST_TICKET));
  // No messages are pumped between Cancel and this check, so a callback that was merely posted
  // would not be counted.
  ASSERT_EQ(host.ticketSink.tickets.size(), 1u) << "the callback comes before KXSSOCancel returns";
  EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
  EXPECT_EQ(host.ticketSink.tickets[0].data, &m_data);
  EXPECT_FALSE(host.Cancel(&host.ticketSink, KXSSO_REQUEST_TICKET)) << "nothing left to cancel";
  // Unlike the callback, the window may take further messages to disappear, hence the pumping.
  EXPECT_TRUE(host.PumpUntil([&] { return host.VisibleDialog() == nullptr; }, 5000));
}

TEST_F(SignInTicket, ANullCaptionIsRefusedAndTheDialogKeepsTheLastOne) {
  ASSERT_TRUE(host.SetDlgCaption(L"Sign in to Acme"));
  EXPECT_FALSE(host.SetDlgCaption(nullptr));
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(FreshSiteName(L"form")).c_str(), TRUE,
                                FALSE, &m_data));
  const HWND dialog = WaitForVisibleDialog();
  ASSERT_NE(dialog, nullptr);
  // The expected caption has 15 characters, so it fits with its terminator and cannot be cut
  // short.
  wchar_t caption[64] = {};
  ::GetWindowTextW(dialog, caption, ARRAYSIZE(caption));
  EXPECT_STREQ(caption, L"Sign in to Acme");
  EXPECT_TRUE(host.Cancel(&host.ticketSink, KXSSO_REQUEST_TICKET));
}

TEST_F(SignInTicket, ClosingTheDialogCancelsTheRequest) {
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(FreshSiteName(L"form")).c_str(), TRUE,
                                FALSE, &m_data));
  const HWND dialog = WaitForVisibleDialog();
  ASSERT_NE(dialog, nullptr);
  ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  // The close message is only posted, so the dialog handles it during this pumping and the result
  // cannot be checked earlier.
  ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty(); }));
  EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
  EXPECT_FALSE(host.ticketSink.tickets[0].hasText);
  // This holds whether the window was hidden or destroyed, since a handle that no longer names a
  // window is not visible either.
  EXPECT_FALSE(::IsWindowVisible(dialog));
}

TEST_F(SignInTicket, ForgedFinalPageOnAnotherHostIsNotTakenAsTheTicket) {
  // The login is sent to a final page on 127.0.0.2 carrying a ticket that the site never issued.
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(FreshSiteName(L"forged")).c_str(), TRUE,
                                FALSE, &m_data));
  ASSERT_NE(WaitForVisibleDialog(), nullptr) << "the page is shown to the user like any other";
  EXPECT_TRUE(host.ticketSink.tickets.empty()) << "no result from an untrusted page";
  // An empty sink alone could also mean that the page was read and its ticket then rejected; the
  // missing trace record rules that out.
  EXPECT_FALSE(trace.Contains("CSSOLoginCommon::OnTavroReturn")) << "the page was not read as a final page";
  EXPECT_TRUE(host.Cancel(&host.ticketSink, KXSSO_REQUEST_TICKET));
  ASSERT_EQ(host.ticketSink.tickets.size(), 1u);
  EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
}

TEST_F(SignInTicket, TwoSitesAtOnceEachGetTheirOwnTicket) {
  // A sink for each request shows which caller was answered; with a shared one, only the contents
  // could tell.
  CTicketSink second(host.event);
  const std::wstring first = FreshSiteName(L"direct");
  const std::wstring other = FreshSiteName(L"direct");
  int otherData = 0;
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, SiteUrl(first).c_str(), TRUE, FALSE, &m_data));
  ASSERT_TRUE(host.GetSSOTicket(&second, nullptr, SiteUrl(other).c_str(), TRUE, FALSE, &otherData));
  // Waits for both answers, as their order is not fixed.
  ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty() && !second.tickets.empty(); }));
  ASSERT_EQ(host.ticketSink.tickets.size(), 1u);
  ASSERT_EQ(second.tickets.size(), 1u);
  ASSERT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  ASSERT_EQ(second.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_EQ(TicketElement(host.ticketSink.tickets[0].text, L"siteurl"), first);
  EXPECT_EQ(TicketElement(second.tickets[0].text, L"siteurl"), other);
  // Differing tickets rule out one login's answer being handed to both callers.
  EXPECT_NE(TicketElement(host.ticketSink.tickets[0].text, L"ticket"),
            TicketElement(second.tickets[0].text, L"ticket"));
  EXPECT_EQ(second.tickets[0].data, &otherData);
}

}  // namespace
}  // namespace kx::test
