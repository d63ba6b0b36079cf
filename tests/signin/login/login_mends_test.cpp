// The login logic where a login ends otherwise than with its final page (parent gone, displaced,
// unit call), long final pages, the browser kind between logins and the cache's bookkeeping values,
// driven by the test dialog in a real message loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/system/registry.h"
#include "kxsso/kxsso.h"
#include "network/credentials/sso_ticket_store.h"
#include "platform/com_init.h"
#include "signin/login/sso_login_wrapper.h"
#include "signin/manager/sso_mgr.h"
#include "siteapi/config/feature_config_utils.h"
#include "support/pump/message_pump.h"
#include "test_login_dialog.h"

namespace {

using kx::test::CTestDialogs;
using kx::test::CTestLoginDlg;
using kx::test::PumpUntil;
using kx::test::TestPage;

constexpr wchar_t kLogonKey[] = L"Software\\Tavro\\Plugins\\Logon";
constexpr wchar_t kSiteA[] = L"https://localhost:8443/acme";
constexpr wchar_t kSiteB[] = L"https://127.0.0.1:8443/bravo";
constexpr wchar_t kSsoTitle[] = L"Single Sign On for Morvane";

// A page that is not a final page: the dialog shows itself and the login waits for the user.
TestPage PageForTheUser(const std::wstring& navigatedUrl) {
  TestPage page;
  page.url = navigatedUrl;
  page.title = L"Sign in";
  return page;
}

struct CTicketSink final : ISSOTicketSink {
  void OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void*) override {
    results.push_back(dwResult);
    xml = ticketXml != nullptr ? ticketXml : L"";
  }
  void OnIsSupportSSO(DWORD, LPCWSTR, void*) override {}
  std::vector<DWORD> results;
  std::wstring xml;
};

struct CCheckSink final : ISSOCheckSink {
  void OnCheckSiteType(DWORD, int) override {}
  void OnCheckZJTicket(DWORD dwResult, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR) override {
    results.push_back(dwResult);
  }
  std::vector<DWORD> results;
};

struct CThirdPartySink final : IThirdPartyTokenSink {
  void OnGetThirdPartyOAuthToken(DWORD dwResult, const ThirdPartyTokenInfo*) override {
    results.push_back(dwResult);
  }
  std::vector<DWORD> results;
};

enum class Kind { kTicket, kIdentityService, kIdentityProvider };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kTicket:
      return "ticket";
    case Kind::kIdentityService:
      return "identity-service";
    case Kind::kIdentityProvider:
      return "identity-provider";
  }
  return "?";
}

// One caller of each kind of login, started through the manager as the exports start them.
struct CCaller {
  CTicketSink ticket;
  CCheckSink check;
  CThirdPartySink thirdParty;

  void Start(CKXSSOMgr& mgr, Kind kind, HWND hParent) {
    switch (kind) {
      case Kind::kTicket:
        mgr.GetSSOTicket(&ticket, hParent, kSiteA, TRUE, FALSE, nullptr);
        break;
      case Kind::kIdentityService:
        mgr.CheckZJTicket(&check, hParent, kSiteA, L"ann@acme.example", FALSE);
        break;
      case Kind::kIdentityProvider:
        mgr.GetThirdPartyOAuthToken(&thirdParty, hParent, 1, kSiteA);
        break;
    }
  }
  const std::vector<DWORD>& Results(Kind kind) const {
    if (kind == Kind::kTicket) return ticket.results;
    return kind == Kind::kIdentityService ? check.results : thirdParty.results;
  }
};

DWORD ClosedResult(Kind kind) {
  return kind == Kind::kIdentityProvider ? KXSSO_RESULT_THIRD_PARTY_CLOSED : KXSSO_RESULT_CANCELLED;
}

class LoginMends : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteRegTree(HKEY_CURRENT_USER, kLogonKey);
    mgr = std::make_unique<CKXSSOMgr>();
  }
  void TearDown() override {
    mgr.reset();
    DeleteRegTree(HKEY_CURRENT_USER, kLogonKey);
  }
  // Pumps until the login's dialog has shown itself for the user.
  bool WaitForTheUser(const CTestDialogs& dialogs, int shown = 1) {
    return PumpUntil([&] { return dialogs.last && dialogs.last->m_shown >= shown; });
  }
  std::unique_ptr<CKXSSOMgr> mgr;
};

TEST_F(LoginMends, LongTitlesAndFieldsReachTheTicketWhole) {
  constexpr size_t kLong = 6000;
  const std::wstring ticket = L"T" + std::wstring(kLong, L't');
  const std::wstring user = L"U" + std::wstring(kLong, L'u');
  const std::wstring token = L"A" + std::wstring(kLong, L'a');
  CTestDialogs dialogs([&](const std::wstring& url) {
    TestPage page;
    page.url = url.substr(0, url.find(L'/', 8)) + L"/dispatcher/done";
    page.title = kSsoTitle + std::wstring(kLong, L' ') + L"!";
    page.fields = {{L"result", L"1"},
                   {L"ticket", ticket},
                   {L"username", user},
                   {L"accessToken", token},
                   {L"timetolive", L"3600"}};
    return page;
  });
  CTicketSink sink;
  mgr->GetSSOTicket(&sink, nullptr, kSiteA, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !sink.results.empty(); }));
  ASSERT_EQ(sink.results, std::vector<DWORD>{KXSSO_RESULT_SUCCESS});
  for (const std::wstring& element :
       {L"<ticket>" + ticket + L"</ticket>", L"<username>" + user + L"</username>",
        L"<accesstoken>" + token + L"</accesstoken>"}) {
    EXPECT_NE(sink.xml.find(element), std::wstring::npos)
        << element.substr(0, 12) << " of " << sink.xml.size();
  }
  // The cached copy is whole too.
  CStringEx stored;
  ASSERT_TRUE(getSSOTicket(stored));
  EXPECT_EQ(std::wstring(stored.GetString()), sink.xml);
}

class LoginMendsByKind : public LoginMends, public ::testing::WithParamInterface<Kind> {};

TEST_P(LoginMendsByKind, AParentDestroyedMidLoginCountsAsClosedByTheUser) {
  const Kind kind = GetParam();
  CTestDialogs dialogs(PageForTheUser);
  HWND parent =
      ::CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  CCaller caller;
  caller.Start(*mgr, kind, parent);
  ASSERT_TRUE(WaitForTheUser(dialogs));
  EXPECT_TRUE(caller.Results(kind).empty());
  ::DestroyWindow(parent);
  ASSERT_TRUE(PumpUntil([&] { return !caller.Results(kind).empty(); }));
  EXPECT_EQ(caller.Results(kind), std::vector<DWORD>{ClosedResult(kind)});
  EXPECT_EQ(mgr->QueuedCount(kSSOTypeTicket), 0u);
  EXPECT_FALSE(dialogs.last->m_bRequesting);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoginMendsByKind,
                         ::testing::Values(Kind::kTicket, Kind::kIdentityService, Kind::kIdentityProvider),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           std::string name = KindName(info.param);
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

struct DisplaceCase {
  Kind first;
  Kind second;
};

class DirectLoginDisplaced : public LoginMends, public ::testing::WithParamInterface<DisplaceCase> {};

TEST_P(DirectLoginDisplaced, TheDisplacedCallerHearsThatItWasClosedAndTheNewOneWaits) {
  const DisplaceCase c = GetParam();
  CTestDialogs dialogs(PageForTheUser);
  CCaller first;
  CCaller second;
  first.Start(*mgr, c.first, nullptr);
  ASSERT_TRUE(WaitForTheUser(dialogs));
  second.Start(*mgr, c.second, nullptr);
  ASSERT_TRUE(WaitForTheUser(dialogs, 2));
  EXPECT_EQ(first.Results(c.first), std::vector<DWORD>{ClosedResult(c.first)});
  EXPECT_TRUE(second.Results(c.second).empty()) << "the new login is still running";
  EXPECT_TRUE(dialogs.last->m_bRequesting);
  // The user closes the dialog: only the new login is told.
  dialogs.last->Cancel();
  EXPECT_EQ(second.Results(c.second), std::vector<DWORD>{ClosedResult(c.second)});
  EXPECT_EQ(first.Results(c.first).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Pairs, DirectLoginDisplaced,
                         ::testing::Values(DisplaceCase{Kind::kIdentityService, Kind::kIdentityProvider},
                                           DisplaceCase{Kind::kIdentityProvider, Kind::kIdentityService},
                                           DisplaceCase{Kind::kIdentityService, Kind::kIdentityService},
                                           DisplaceCase{Kind::kIdentityProvider, Kind::kIdentityProvider}),
                         [](const ::testing::TestParamInfo<DisplaceCase>& info) {
                           std::string name =
                               std::string(KindName(info.param.first)) + "_by_" + KindName(info.param.second);
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

TEST_F(LoginMends, AfterUnitNoFlagStaysSetAndQueuedRequestsResume) {
  bool finalPage = false;
  CTestDialogs dialogs([&](const std::wstring& url) {
    if (!finalPage) return PageForTheUser(url);
    TestPage page;
    page.url = url.substr(0, url.find(L'/', 8)) + L"/dispatcher/done";
    page.title = kSsoTitle;
    page.fields = {{L"result", L"1"}, {L"ticket", L"T-after-unit"}, {L"timetolive", L"3600"}};
    return page;
  });
  CTicketSink waiting;
  mgr->GetSSOTicket(&waiting, nullptr, kSiteA, TRUE, FALSE, nullptr);
  ASSERT_TRUE(WaitForTheUser(dialogs));
  const auto login = dialogs.last;
  login->m_bSSORequesting = TRUE;
  mgr->m_bSiteTypeRunning = TRUE;

  mgr->SSOUnit();
  EXPECT_FALSE(login->m_bRequesting);
  EXPECT_FALSE(login->m_bSSORequesting);
  EXPECT_FALSE(login->m_bCloseLater);
  EXPECT_FALSE(login->m_bError);
  EXPECT_FALSE(mgr->m_bSiteTypeRunning);
  EXPECT_EQ(login->GetCurrentHWND(), nullptr);
  EXPECT_TRUE(waiting.results.empty()) << "a unit call ends the login without a result";
  EXPECT_EQ(mgr->QueuedCount(kSSOTypeTicket), 1u);

  // The next request brings the window back; the waiting one is served with it.
  finalPage = true;
  CTicketSink next;
  mgr->GetSSOTicket(&next, nullptr, kSiteA, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !waiting.results.empty() && !next.results.empty(); }));
  EXPECT_EQ(waiting.results, std::vector<DWORD>{KXSSO_RESULT_SUCCESS});
  EXPECT_EQ(next.results, std::vector<DWORD>{KXSSO_RESULT_SUCCESS});
  EXPECT_NE(waiting.xml.find(L"T-after-unit"), std::wstring::npos);
}

// The sites' browser kinds come from their stored feature configuration: WebView2 for site A, the
// browser control for site B. The dialogs made are recorded by kind.
class BrowserKind : public LoginMends {
 protected:
  void SetUp() override {
    LoginMends::SetUp();
    ::DeleteFileW(FeatureConfigUtils::GetFilePath().c_str());
    FeatureConfigUtils::SaveFeatureConfig(kSiteA, CStringEx(L"<FeatureConfig><Status>SUCCESS</Status><Config>"
                                                            L"<EnableWebView2>true</EnableWebView2>"
                                                            L"</Config></FeatureConfig>"));
  }
  void TearDown() override {
    CSSOLoginWrapper::SetLoginFactory(nullptr);
    LoginMends::TearDown();
    ::DeleteFileW(FeatureConfigUtils::GetFilePath().c_str());
  }
  void InstallDialogs(bool webViewCanCreate) {
    CSSOLoginWrapper::SetLoginFactory([this, webViewCanCreate](bool bWebView) {
      kinds.push_back(bWebView);
      last = std::make_shared<CTestLoginDlg>(PageForTheUser, !bWebView || webViewCanCreate);
      return std::shared_ptr<CSSOLoginCommon>(last);
    });
  }
  kx::platform::CComInit com;
  std::vector<bool> kinds;  // true: WebView2
  std::shared_ptr<CTestLoginDlg> last;
};

TEST_F(BrowserKind, ACallForAnotherSiteLeavesTheRunningLoginAndItsWindow) {
  InstallDialogs(true);
  CTicketSink sinkA;
  mgr->GetSSOTicket(&sinkA, nullptr, kSiteA, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return last && last->m_shown > 0; }));
  ASSERT_EQ(kinds, std::vector<bool>{true});
  const HWND typingIn = last->GetCurrentHWND();
  ASSERT_NE(typingIn, nullptr);

  CTicketSink sinkB;
  mgr->GetSSOTicket(&sinkB, nullptr, kSiteB, TRUE, FALSE, nullptr);
  EXPECT_EQ(kinds, std::vector<bool>{true});
  EXPECT_EQ(last->GetCurrentHWND(), typingIn);
  EXPECT_TRUE(::IsWindow(typingIn));
  EXPECT_TRUE(last->m_bRequesting);
  EXPECT_TRUE(sinkA.results.empty());

  // Once that login has ended, the next call takes its site's kind.
  EXPECT_TRUE(mgr->SSOCancel(&sinkA, kSSOTypeTicket));
  EXPECT_TRUE(mgr->SSOCancel(&sinkB, kSSOTypeTicket));
  last->CancelGetTicket();
  CTicketSink laterB;
  mgr->GetSSOTicket(&laterB, nullptr, kSiteB, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return kinds.size() == 2 && last->m_shown > 0; }));
  EXPECT_EQ(kinds, (std::vector<bool>{true, false}));
}

TEST_F(BrowserKind, TheFallBackHoldsForTheRequestThatCausedIt) {
  InstallDialogs(false);  // no WebView2 dialog can be made
  CTicketSink sinkA;
  mgr->GetSSOTicket(&sinkA, nullptr, kSiteA, TRUE, FALSE, nullptr);
  // The browser control has taken over; its login starts on the next tick.
  ASSERT_TRUE(PumpUntil([&] { return kinds.size() == 2 && last->GetCurrentHWND() != nullptr; }));
  ASSERT_EQ(kinds, (std::vector<bool>{true, false}));
  const HWND fallBack = last->GetCurrentHWND();
  ASSERT_NE(fallBack, nullptr);

  // Another call for the same site keeps the browser control.
  CTicketSink againA;
  mgr->GetSSOTicket(&againA, nullptr, kSiteA, TRUE, FALSE, nullptr);
  EXPECT_TRUE(::IsWindow(fallBack));
  ASSERT_TRUE(PumpUntil([&] { return last->m_shown > 0; }));
  EXPECT_EQ(kinds, (std::vector<bool>{true, false}));
  EXPECT_EQ(last->GetCurrentHWND(), fallBack);
  EXPECT_TRUE(last->m_bRequesting);
  EXPECT_TRUE(sinkA.results.empty());
  EXPECT_TRUE(againA.results.empty());
}

// The cache's bookkeeping values belong to the stored ticket.
struct BookkeepingCase {
  const char* name;
  bool ticket;
  bool count;
  bool saveTime;
  const wchar_t* expectedSaveTime;
};

class TicketBookkeeping : public LoginMends, public ::testing::WithParamInterface<BookkeepingCase> {};

TEST_P(TicketBookkeeping, AnEarlierSaveTimeDoesNotOutliveTheValuesItBelongsTo) {
  const BookkeepingCase& c = GetParam();
  if (c.ticket) {
    ASSERT_TRUE(setSSOTicket(CStringEx(L"<SSO_KX><ticket>T</ticket></SSO_KX>")));
  }
  if (c.count) ASSERT_TRUE(SetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"TICKETCOUNT", 7));
  if (c.saveTime) ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kLogonKey, L"SaveTime", L"1700000000"));
  CTestLoginDlg login(PageForTheUser);
  login.m_strSaveTime = L"1600000000";  // from a ticket read earlier
  login.GetTicketXMLFromReg();
  EXPECT_STREQ(login.m_strSaveTime.GetString(), c.expectedSaveTime);
}

TEST_F(LoginMends, ATicketThatCouldNotBeStoredLeavesTheSaveTimeAndCountAsTheyWere) {
  ASSERT_TRUE(SetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"TICKETCOUNT", 7));
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kLogonKey, L"SaveTime", L"1700000000"));
  CTestLoginDlg login(PageForTheUser);
  // Neither protected form can be made while the key stays writable: an empty text has no
  // protected form, and no sibling module stands beside this program.
  login.m_strTicketXML = L"";
  login.m_dwTicketCount = 1;
  login.SaveTicketXMLToReg();
  CStringEx saveTime;
  EXPECT_TRUE(GetRegString(HKEY_CURRENT_USER, kLogonKey, L"SaveTime", saveTime));
  EXPECT_STREQ(saveTime.GetString(), L"1700000000");
  DWORD count = 0;
  EXPECT_TRUE(GetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"TICKETCOUNT", &count));
  EXPECT_EQ(count, 7u);

  // A ticket that is stored renews both.
  login.m_strTicketXML = L"<SSO_KX><ticket>T</ticket><timetolive>3600</timetolive></SSO_KX>";
  login.SaveTicketXMLToReg();
  CStringEx stored;
  EXPECT_TRUE(getSSOTicket(stored));
  EXPECT_TRUE(GetRegString(HKEY_CURRENT_USER, kLogonKey, L"SaveTime", saveTime));
  EXPECT_STRNE(saveTime.GetString(), L"1700000000");
  EXPECT_TRUE(GetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"TICKETCOUNT", &count));
  EXPECT_EQ(count, 1u);
}

INSTANTIATE_TEST_SUITE_P(Stored, TicketBookkeeping,
                         ::testing::Values(BookkeepingCase{"All", true, true, true, L"1700000000"},
                                           BookkeepingCase{"NoTicketCount", true, false, true, L""},
                                           BookkeepingCase{"NoSaveTime", true, true, false, L""},
                                           BookkeepingCase{"NoTicket", false, true, true, L""}),
                         [](const ::testing::TestParamInfo<BookkeepingCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
