// Which final titles each kind of login takes, a final page without a ticket, and the parts of the
// login URLs that come from the caller's arguments and the resource module, driven by the test
// dialog through the manager in a real message loop.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/system/registry.h"
#include "kxsso/kxsso.h"
#include "kxsso/settings.h"
#include "network/credentials/sso_ticket_store.h"
#include "signin/manager/sso_mgr.h"
#include "signin/module/module_globals.h"
#include "support/fixtures.h"
#include "support/pump/message_pump.h"
#include "test_login_dialog.h"

namespace {

using kx::test::CTestDialogs;
using kx::test::CTestLoginDlg;
using kx::test::PumpUntil;
using kx::test::TestPage;

constexpr wchar_t kLogonKey[] = L"Software\\Tavro\\Plugins\\Logon";
constexpr wchar_t kSiteUrl[] = L"https://localhost:8443/acme";

enum class Mode { kFederated, kIdentityService, kIdentityProvider };

// Every result of every kind of login, as the host's three callback objects receive them.
struct CResults final : ISSOTicketSink, ISSOCheckSink, IThirdPartyTokenSink {
  void OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void*) override { Add(dwResult, ticketXml); }
  void OnIsSupportSSO(DWORD, LPCWSTR, void*) override {}
  void OnCheckSiteType(DWORD, int) override {}
  void OnCheckZJTicket(DWORD dwResult, LPCWSTR ticket, LPCWSTR, LPCWSTR, LPCWSTR) override {
    Add(dwResult, ticket);
  }
  void OnGetThirdPartyOAuthToken(DWORD dwResult, const ThirdPartyTokenInfo*) override {
    Add(dwResult, nullptr);
  }
  void Add(DWORD dwResult, LPCWSTR text) {
    results.push_back(dwResult);
    texts.emplace_back(text != nullptr ? text : L"");
  }
  std::vector<DWORD> results;
  std::vector<std::wstring> texts;  // ticket XML, or the ticket of an identity-service login
};

// A page served from the host that the login URL names, with that title and fields.
TestPage PageAt(const std::wstring& navigatedUrl, const std::wstring& title,
                std::map<std::wstring, std::wstring> fields) {
  TestPage page;
  page.url = navigatedUrl.substr(0, navigatedUrl.find(L'/', 8)) + L"/dispatcher/done";
  page.title = title;
  page.fields = std::move(fields);
  return page;
}

class LoginPages : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteRegTree(HKEY_CURRENT_USER, kLogonKey);
    mgr = std::make_unique<CKXSSOMgr>();
    mgr->m_pCheckSink = &sink;
    mgr->m_pThirdPartySink = &sink;
  }
  void TearDown() override {
    mgr.reset();
    g_hResModule = nullptr;
    DeleteRegTree(HKEY_CURRENT_USER, kLogonKey);
  }
  void Start(Mode mode, int nClientType = 1) {
    switch (mode) {
      case Mode::kFederated:
        mgr->GetSSOTicket(&sink, nullptr, kSiteUrl, TRUE, FALSE, nullptr);
        break;
      case Mode::kIdentityService:
        mgr->CheckZJTicket(&sink, nullptr, kSiteUrl, L"ann@acme.example", FALSE);
        break;
      case Mode::kIdentityProvider:
        mgr->GetThirdPartyOAuthToken(&sink, nullptr, nClientType, kSiteUrl);
        break;
    }
  }
  CResults sink;
  std::unique_ptr<CKXSSOMgr> mgr;
};

struct TitleCase {
  const char* name;
  Mode mode;
  const wchar_t* title;
  bool taken;  // read as the final page; else shown to the user
};

class FinalTitles : public LoginPages, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(FinalTitles, AreMatchedByPrefixOrExactlyAsTheirLoginRequires) {
  const TitleCase& c = GetParam();
  CTestDialogs dialogs([&](const std::wstring& url) {
    return PageAt(url, c.title, {{L"result", L"1"}, {L"ticket", L"T-title"}, {L"timetolive", L"3600"}});
  });
  Start(c.mode);
  ASSERT_TRUE(
      PumpUntil([&] { return !sink.results.empty() || (dialogs.last && dialogs.last->m_shown > 0); }));
  if (c.taken) {
    EXPECT_EQ(sink.results, std::vector<DWORD>{KXSSO_RESULT_SUCCESS});
    EXPECT_EQ(dialogs.last->m_shown, 0);
  } else {
    EXPECT_TRUE(sink.results.empty());
    EXPECT_TRUE(dialogs.last->m_bRequesting) << "the login waits for the user";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Titles, FinalTitles,
    ::testing::Values(
        TitleCase{"FederatedExact", Mode::kFederated, L"Single Sign On for Morvane", true},
        TitleCase{"FederatedLonger", Mode::kFederated, L"Single Sign On for Morvane - Acme", true},
        TitleCase{"FederatedOther", Mode::kFederated, L"ZJ Sign In for Morvane", false},
        TitleCase{"IdentityServiceZJ", Mode::kIdentityService, L"ZJ Sign In for Morvane", true},
        TitleCase{"IdentityServiceSSO", Mode::kIdentityService, L"Single Sign On for Morvane", true},
        TitleCase{"IdentityServiceLonger", Mode::kIdentityService, L"Single Sign On for Morvane - Acme",
                  false},
        TitleCase{"IdentityServiceZJLonger", Mode::kIdentityService, L"ZJ Sign In for Morvane!", false},
        TitleCase{"ProviderLonger", Mode::kIdentityProvider,
                  L"Sign in with third party account for Morvane - Acme", true},
        TitleCase{"ProviderOther", Mode::kIdentityProvider, L"Single Sign On for Morvane", false}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST_F(LoginPages, ClosingTheDialogOfAnAnsweredLoginAddsNoSecondAnswer) {
  struct Case {
    Mode mode;
    const wchar_t* title;
  };
  const wchar_t* title = nullptr;
  CTestDialogs dialogs([&](const std::wstring& url) {
    return PageAt(url, title, {{L"result", L"1"}, {L"ticket", L"T-closed"}, {L"timetolive", L"3600"}});
  });
  for (const Case& c : {Case{Mode::kFederated, L"Single Sign On for Morvane"},
                        Case{Mode::kIdentityService, L"ZJ Sign In for Morvane"},
                        Case{Mode::kIdentityProvider, L"Sign in with third party account for Morvane"}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    sink.results.clear();
    DeleteRegTree(HKEY_CURRENT_USER, kLogonKey);  // no answer from the cache
    title = c.title;
    Start(c.mode);
    ASSERT_TRUE(PumpUntil([&] { return !sink.results.empty(); }));
    ASSERT_TRUE(dialogs.last->m_bCloseLater) << "the dialog closes on its next tick";
    dialogs.last->Cancel();  // the user closes it before that tick
    EXPECT_EQ(sink.results, std::vector<DWORD>{KXSSO_RESULT_SUCCESS});
    EXPECT_EQ(dialogs.last->GetCurrentHWND(), nullptr);
    EXPECT_FALSE(dialogs.last->m_bRequesting);
  }
}

TEST_F(LoginPages, AFinalPageWithAnEmptyTicketIsDeliveredButNotSaved) {
  const wchar_t* title = nullptr;
  CTestDialogs dialogs([&](const std::wstring& url) {
    return PageAt(url, title, {{L"result", L"1"}, {L"ticket", L""}, {L"userid", L"42"}});
  });
  for (const Mode mode : {Mode::kFederated, Mode::kIdentityService}) {
    SCOPED_TRACE(static_cast<int>(mode));
    sink.results.clear();
    sink.texts.clear();
    title = mode == Mode::kFederated ? L"Single Sign On for Morvane" : L"ZJ Sign In for Morvane";
    Start(mode);
    ASSERT_TRUE(PumpUntil([&] { return !sink.results.empty(); }));
    EXPECT_EQ(sink.results, std::vector<DWORD>{KXSSO_RESULT_SUCCESS});
    if (mode == Mode::kFederated) EXPECT_NE(sink.texts[0].find(L"<userid>42</userid>"), std::wstring::npos);
    CStringEx stored;
    EXPECT_FALSE(getSSOTicket(stored)) << "nothing was stored";
    CStringEx saveTime;
    EXPECT_FALSE(GetRegString(HKEY_CURRENT_USER, kLogonKey, L"SaveTime", saveTime));
    ASSERT_TRUE(PumpUntil([&] { return dialogs.last->GetCurrentHWND() == nullptr; }));
  }
}

TEST_F(LoginPages, TheIdentityProviderLoginNamesTheClientTypeOrNothing) {
  struct Case {
    int nClientType;
    const wchar_t* expected;
  };
  CTestDialogs dialogs([](const std::wstring& url) { return PageAt(url, L"Sign in", {}); });
  for (const Case& c : {Case{KXSSO_CLIENT_GOOGLE, L"ClientType=Google&"},
                        Case{KXSSO_CLIENT_OFFICE365, L"ClientType=Office365&"},
                        Case{KXSSO_CLIENT_FACEBOOK, L"ClientType=Facebook&"}, Case{5, L"ClientType=&"},
                        Case{-1, L"ClientType=&"}}) {
    SCOPED_TRACE(c.nClientType);
    Start(Mode::kIdentityProvider, c.nClientType);
    ASSERT_TRUE(dialogs.last);
    ASSERT_FALSE(dialogs.last->m_navigated.empty());
    const std::wstring& url = dialogs.last->m_navigated.back();
    EXPECT_EQ(url.rfind(std::wstring(L"https://") + kx::settings::kIdpLoginHost +
                            L"/thirdparty/login?appType=WindowsDesktopApp&",
                        0),
              0u)
        << url.size();
    EXPECT_NE(url.find(c.expected), std::wstring::npos);
    EXPECT_NE(url.find(L"&tavroTokenType=OAuth&siteFullUrl="), std::wstring::npos);
    EXPECT_EQ(url.back(), L'=') << "siteFullUrl stays empty";
  }
  EXPECT_EQ(dialogs.last->m_navigated.size(), 5u);
}

TEST_F(LoginPages, WithoutTheLocaleStringEveryLoginUrlCarriesEnUs) {
  // This test program holds no string 1087; no resource module at all is the other road to it.
  for (const HMODULE resources : {static_cast<HMODULE>(nullptr), ::GetModuleHandleW(nullptr)}) {
    SCOPED_TRACE(resources != nullptr ? "a module without the string" : "no resource module");
    g_hResModule = resources;
    auto login =
        std::make_shared<CTestLoginDlg>([](const std::wstring& url) { return PageAt(url, L"x", {}); });
    login->m_pOwner = mgr.get();
    ASSERT_TRUE(login->CreateDlg(nullptr));
    ASSERT_TRUE(login->Browser(nullptr, kSiteUrl));
    ASSERT_TRUE(login->BrowserTvoOAuth(nullptr, kSiteUrl));
    ASSERT_TRUE(login->BrowseZJ(nullptr, kSiteUrl, L"ann@acme.example"));
    ASSERT_TRUE(login->BrowseZJOAuth(nullptr, kSiteUrl, nullptr));
    ASSERT_TRUE(login->BrowserThirdParty(nullptr, 0, kSiteUrl));
    const wchar_t* const expected[] = {L"&LO=en_US&", L"&LO=en_US&", L"&locale=en_US&", L"&locale=en_US&",
                                       L"&locale=en_US&"};
    ASSERT_EQ(login->m_navigated.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
      EXPECT_NE(login->m_navigated[i].find(expected[i]), std::wstring::npos) << i;
    }
    login->CancelGetTicket();
  }
}

TEST_F(LoginPages, TraceLinesNameTheirValuesAsTheirExpressions) {
  kx::test::CTraceFile trace;
  CTestDialogs dialogs([](const std::wstring& url) { return PageAt(url, L"Sign in", {}); });
  Start(Mode::kFederated);
  ASSERT_TRUE(PumpUntil([&] { return dialogs.last && !dialogs.last->m_navigated.empty(); }));
  Start(Mode::kIdentityService);
  const std::string text = trace.Text();
  for (const char* expected :
       {"--> CKXSSOMgr::AddOneRequest", "CKXSSOMgr::AddOneRequest,pSink=", ",hParent=",
        "strSSOURL.c_str()=https://localhost:8443/dispatcher/FederatedSSO.do?siteurl=acme&",
        "strZJUrl.c_str()=https://localhost:8443/dispatcher/ZJAuthService.do?cmd=login&"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(text.find("static_cast"), std::string::npos);
  EXPECT_EQ(text.find("GetString()="), std::string::npos);
}

}  // namespace
