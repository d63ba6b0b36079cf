// The dialog's pages through an in-test browser control: what each kind of page leads to, read
// from the page as the control shows it.
#include <windows.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "fake_browser.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

constexpr wchar_t kFinalTitle[] = L"Single Sign On for Morvane";

class PageProtocolTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(m_fake.Registered());
    m_login = MakeLogin();
    ASSERT_TRUE(m_login->CreateDlg(nullptr));
    m_hDlg = m_login->GetCurrentHWND();
    ASSERT_TRUE(::IsWindow(m_hDlg));
    QueueTicketRequest();
  }

  // Starts the federated login and scripts the page that its URL loads; pumps until the page
  // and its frames have completed.
  void LoadLoginPage(const FakePage& page) {
    ASSERT_TRUE(m_login->Browser(nullptr, kSiteUrl));
    ASSERT_FALSE(FakeLog().navigations.empty());
    FakePages()[FakeLog().navigations.back()] = page;
    const int expected = FakeLog().documentCompletes + page.frames + 1;
    ASSERT_TRUE(PumpUntil([&] { return FakeLog().documentCompletes >= expected; }));
  }

  bool ItemVisible(int id) const { return ::IsWindowVisible(::GetDlgItem(m_hDlg, id)) != FALSE; }

  CFakeBrowserRegistration m_fake;
  HWND m_hDlg = nullptr;
};

TEST_F(PageProtocolTest, AFinalPageDeliversTheWholeTicketAndClosesOnTheNextTick) {
  const std::wstring longTicket(5000, L'T');  // longer than any fixed field buffer
  LoadLoginPage({kFinalTitle, {{L"result", L"1"}, {L"ticket", longTicket}, {L"userid", L"42"}}});
  EXPECT_EQ(FakeLog().flags.back(), 12) << "no read from and no write to the cache";
  EXPECT_GE(FakeLog().uiHandlersSet, 1) << "every completed document gets the host handler";
  ASSERT_EQ(m_sink.results.size(), 1u);
  EXPECT_EQ(m_sink.results[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_NE(m_sink.results[0].xml.find(L"<ticket>" + longTicket + L"</ticket>"), std::wstring::npos);
  EXPECT_NE(m_sink.results[0].xml.find(L"<userid>42</userid>"), std::wstring::npos);
  EXPECT_FALSE(::IsWindowVisible(m_hDlg)) << "a login that needed no user stays out of sight";
  EXPECT_TRUE(m_login->m_bCloseLater);
  m_login->OnIdle();
  EXPECT_FALSE(::IsWindow(m_hDlg));
}

TEST_F(PageProtocolTest, AFinalPageWithFramesIsReportedOnce) {
  // The callback asks again at once, as a host may: that new request must wait for a new login.
  m_sink.onTicket = [&] {
    if (m_sink.results.size() == 1) QueueTicketRequest();
  };
  FakePage page{kFinalTitle, {{L"result", L"1"}, {L"ticket", L"abc"}}};
  page.frames = 2;
  LoadLoginPage(page);
  EXPECT_EQ(m_sink.results.size(), 1u);
  EXPECT_EQ(m_mgr.QueuedCount(kSSOTypeTicket), 1u) << "the request queued in the callback is still waiting";
}

TEST_F(PageProtocolTest, PagesThatNeedTheUserShowTheDialog) {
  struct Case {
    const char* name;
    FakePage page;
  };
  const Case cases[] = {
      {"a page of the identity provider", {L"Sign in - Acme Identity", {}}},
      {"a final page without result", {kFinalTitle, {{L"ticket", L"abc"}}}},
      {"a final page whose result is not 1", {kFinalTitle, {{L"result", L"0"}, {L"ticket", L"abc"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_login->CreateDlg(nullptr);
    m_hDlg = m_login->GetCurrentHWND();
    LoadLoginPage(c.page);
    EXPECT_TRUE(m_sink.results.empty());
    EXPECT_TRUE(::IsWindowVisible(m_hDlg));
    EXPECT_TRUE(ItemVisible(1084));
    EXPECT_FALSE(ItemVisible(1083));
    EXPECT_FALSE(ItemVisible(1085));
    EXPECT_TRUE(m_login->m_bRequesting) << "the login goes on";
    m_login->CancelGetTicket();
  }
}

TEST_F(PageProtocolTest, AnIntermediateSamlPostChangesNothing) {
  LoadLoginPage({L"Working...", {{L"SAMLResponse", L"PHNhbWw+"}}});
  EXPECT_TRUE(m_sink.results.empty());
  EXPECT_FALSE(::IsWindowVisible(m_hDlg));
  EXPECT_TRUE(m_login->m_bRequesting);
}

TEST_F(PageProtocolTest, AFailedNavigationHidesTheDialogAndReportsByStatus) {
  struct Case {
    long status;
    DWORD result;
  };
  for (const Case c : {Case{401, KXSSO_RESULT_UNAUTHORIZED}, Case{500, KXSSO_RESULT_NETWORK_ERROR}}) {
    SCOPED_TRACE(c.status);
    m_sink.results.clear();
    if (m_mgr.QueuedCount(kSSOTypeTicket) == 0) QueueTicketRequest();
    m_login->ShowSSOLoginWindow();
    ASSERT_TRUE(::IsWindowVisible(m_hDlg));
    FakePage page{L"Error", {}};
    page.status = c.status;
    LoadLoginPage(page);
    ASSERT_EQ(m_sink.results.size(), 1u);
    EXPECT_EQ(m_sink.results[0].result, c.result);
    EXPECT_FALSE(::IsWindowVisible(m_hDlg));
    EXPECT_TRUE(::IsWindow(m_hDlg)) << "the dialog stays for the next login";
    EXPECT_FALSE(m_login->m_bRequesting);
  }
}

TEST_F(PageProtocolTest, ALoginThatTakesTheDialogGetsNothingOfThePageItReplaced) {
  // The ticket login's first page comes; a direct login navigates before that page's events have
  // reached the dialog, and they arrive after the new Navigate2.
  struct CCheckSink final : ISSOCheckSink {
    void OnCheckSiteType(DWORD, int) override {}
    void OnCheckZJTicket(DWORD dwResult, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR) override {
      results.push_back(dwResult);
    }
    std::vector<DWORD> results;
  };
  FakePage unauthorized{L"Error", {}};
  unauthorized.status = 401;
  const FakePage ticketPage{kFinalTitle, {{L"result", L"1"}, {L"ticket", L"the-ticket-login-s"}}};
  struct Case {
    const char* name;
    bool identityService;  // else the identity provider's login
    FakePage replaced;
  };
  const Case cases[] = {
      {"a failed reply, then the identity provider", false, unauthorized},
      {"a failed reply, then the identity service", true, unauthorized},
      {"the ticket login's final page, then the identity service", true, ticketPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_login->CreateDlg(nullptr);
    m_hDlg = m_login->GetCurrentHWND();
    if (m_mgr.QueuedCount(kSSOTypeTicket) == 0) QueueTicketRequest();
    CThirdPartySink thirdParty;
    CCheckSink check;
    m_mgr.m_pThirdPartySink = &thirdParty;
    m_mgr.m_pCheckSink = &check;
    ASSERT_TRUE(m_login->Browser(nullptr, kSiteUrl));
    FakePages()[FakeLog().navigations.back()] = c.replaced;
    if (c.identityService)
      ASSERT_TRUE(m_login->BrowseZJ(nullptr, kSiteUrl, L"ann@acme.example"));
    else
      ASSERT_TRUE(m_login->BrowserThirdParty(nullptr, 1, kSiteUrl));
    FakePages()[FakeLog().navigations.back()] = {L"Sign in - Acme Identity", {}};
    const int expected = FakeLog().documentCompletes + 2;
    ASSERT_TRUE(PumpUntil([&] { return FakeLog().documentCompletes >= expected; }));
    EXPECT_TRUE(thirdParty.results.empty()) << "the replaced page was the ticket login's";
    EXPECT_TRUE(check.results.empty()) << "the replaced page was the ticket login's";
    EXPECT_TRUE(m_sink.results.empty());
    EXPECT_TRUE(m_login->m_bRequesting) << "the direct login goes on";
    EXPECT_TRUE(::IsWindowVisible(m_hDlg)) << "its own page needs the user";
    m_login->CancelGetTicket();
    m_mgr.m_pThirdPartySink = nullptr;
    m_mgr.m_pCheckSink = nullptr;
  }
}

TEST_F(PageProtocolTest, ACallbackMayEndTheDialogInsideThePageEvent) {
  bool controlAliveInEvent = false;
  m_sink.onTicket = [&] {
    m_login->CancelGetTicket();
    controlAliveInEvent = ::IsWindow(::GetDlgItem(m_hDlg, 1084)) != FALSE;
  };
  LoadLoginPage({kFinalTitle, {{L"result", L"1"}, {L"ticket", L"abc"}}});
  ASSERT_EQ(m_sink.results.size(), 1u);
  EXPECT_TRUE(controlAliveInEvent) << "the control is not torn down under its own event";
  EXPECT_EQ(m_login->GetCurrentHWND(), nullptr);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(m_hDlg); }, 3000)) << "the window follows after the event";
}

TEST_F(PageProtocolTest, AScriptNavigationFromABlankPageShowsProgressInsteadOfThePage) {
  LoadLoginPage({L"Sign in", {}});
  ASSERT_TRUE(ItemVisible(1084));
  m_login->OnBeforeNatigate(L"about:blank#javascript:submit()");
  EXPECT_FALSE(ItemVisible(1084));
  EXPECT_TRUE(ItemVisible(1083));
  EXPECT_TRUE(ItemVisible(1085));
  m_login->OnBeforeNatigate(L"https://localhost:8443/next");
  EXPECT_FALSE(ItemVisible(1084)) << "other navigations leave the view as it is";
}

TEST_F(PageProtocolTest, TracedPageAddressesCarryNoQuery) {
  CTraceFile trace;
  LoadLoginPage({L"Sign in", {}});
  const std::string text = trace.Text();
  EXPECT_NE(text.find("/dispatcher/federatedsso.do"), std::string::npos) << text;
  EXPECT_EQ(text.find("ZRTuv94533 WO0000000122417 OnDocumentCompleteExplorer,url=https://localhost:8443/"
                      "dispatcher/federatedsso.do?"),
            std::string::npos);
  EXPECT_NE(text.find("ZRTuv94533 WO0000000122417 OnDocumentCompleteExplorer,url=https://localhost:8443/"
                      "dispatcher/federatedsso.do,"),
            std::string::npos)
      << text;
}

TEST_F(PageProtocolTest, ThePageProtocolsTraceLinesNameThisDialog) {
  CTraceFile trace;
  // A document that completes with no login running.
  m_login->OnDocumentCompleteExplorer(std::wstring(L"https://localhost:8443/idle"));
  const std::string text = trace.Text();
  EXPECT_NE(text.find("CSSOBrowserDlg::OnDocumentCompleteExplorer:if(!m_bRequesting)"), std::string::npos)
      << text;
  EXPECT_NE(text.find("CSSOBrowserDlg::OnDocumentCompleteExplorer,m_bThirdPartyMode="), std::string::npos);
  EXPECT_EQ(text.find("CSSOLoginCommon::OnDocumentCompleteExplorer"), std::string::npos) << text;
}

TEST_F(PageProtocolTest, OnlyAnAcceleratorTheControlTookIsConsumed) {
  struct Case {
    HRESULT answer;
    BOOL consumed;
  };
  for (const Case c : {Case{S_OK, TRUE}, Case{S_FALSE, FALSE}, Case{E_FAIL, FALSE}, Case{E_NOTIMPL, FALSE}}) {
    SCOPED_TRACE(c.answer);
    FakeLog().acceleratorResult = c.answer;
    MSG msg{m_hDlg, WM_KEYDOWN, VK_F5, 7};
    EXPECT_EQ(CSSOBrowserDlg::PreProcessMessage(&msg, m_login.get()), c.consumed);
    EXPECT_EQ(msg.message, c.consumed ? static_cast<UINT>(WM_NULL) : static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, c.consumed ? 0u : static_cast<WPARAM>(VK_F5));
  }
}

}  // namespace
}  // namespace kx::test
