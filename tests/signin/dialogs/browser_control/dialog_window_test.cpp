// The dialog window over the resource module's template and Wine's own browser control (which
// hosts and advises but shows no page): creation, size memory, layout, closing.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dialog_fixture.h"
#include "foundation/system/registry.h"
#include "signin/module/module_globals.h"

namespace kx::test {
namespace {

constexpr wchar_t kLogonKey[] = L"Software\\Tavro\\Plugins\\Logon";

SIZE WindowSize(HWND hWnd) {
  RECT rc{};
  ::GetWindowRect(hWnd, &rc);
  return {rc.right - rc.left, rc.bottom - rc.top};
}

RECT ItemRect(HWND hDlg, int id) {
  RECT rc{};
  ::GetWindowRect(::GetDlgItem(hDlg, id), &rc);
  ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

int ScreenDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  return dpi;
}

class DialogWindowTest : public DialogTest {};

TEST_F(DialogWindowTest, IsCreatedHiddenWithItsCaptionHookAndDefaultSize) {
  g_strDlgCaption = L"Sign in to Acme";
  m_login = MakeLogin();
  ASSERT_TRUE(m_login->CreateDlg(nullptr));
  const HWND hDlg = m_login->GetCurrentHWND();
  ASSERT_TRUE(::IsWindow(hDlg));
  EXPECT_FALSE(::IsWindowVisible(hDlg));
  for (const int item : {IDOK, 1083, 1085}) {
    EXPECT_FALSE(::GetWindowLongPtrW(::GetDlgItem(hDlg, item), GWL_STYLE) & WS_VISIBLE) << item;
  }
  wchar_t caption[64] = {};
  ::GetWindowTextW(hDlg, caption, 64);
  EXPECT_STREQ(caption, L"Sign in to Acme");
  EXPECT_EQ(CKXSSOMsgHook::HookedDialog(), hDlg);
  EXPECT_TRUE(m_login->m_bReady);
  EXPECT_NE(m_login->m_hImageList.Get(), nullptr);
  EXPECT_EQ(m_login->m_hAnimation, ::GetDlgItem(hDlg, 1085));
  EXPECT_NE(::SendMessageW(hDlg, WM_GETICON, ICON_BIG, 0), 0);

  const int dpi = std::max(100, ScreenDpi());
  const SIZE size = WindowSize(hDlg);
  EXPECT_EQ(size.cx, 1024 * dpi / 100);
  EXPECT_EQ(size.cy, 768 * dpi / 100);
}

TEST_F(DialogWindowTest, StoredSizeIsUsedAndTheLastSizeIsStoredOnDestroy) {
  ASSERT_TRUE(SetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"SSO_DLG_CX", 640));
  ASSERT_TRUE(SetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"SSO_DLG_CY", 480));
  m_login = MakeLogin();
  m_login->CreateDlg(nullptr);
  const HWND hDlg = m_login->GetCurrentHWND();
  EXPECT_EQ(WindowSize(hDlg).cx, 640);
  EXPECT_EQ(WindowSize(hDlg).cy, 480);

  ::SetWindowPos(hDlg, nullptr, 0, 0, 700, 520, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_login->DestroyCurrentWindow();
  EXPECT_FALSE(::IsWindow(hDlg));
  EXPECT_EQ(m_login->GetCurrentHWND(), nullptr);
  EXPECT_EQ(m_login->m_hImageList.Get(), nullptr) << "the image list goes with the window";
  EXPECT_EQ(CKXSSOMsgHook::HookedDialog(), nullptr) << "the hook goes with the window";
  DWORD cx = 0, cy = 0;
  EXPECT_TRUE(GetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"SSO_DLG_CX", &cx));
  EXPECT_TRUE(GetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"SSO_DLG_CY", &cy));
  EXPECT_EQ(cx, 700u);
  EXPECT_EQ(cy, 520u);

  // The object makes a new window for the next login.
  m_login->CreateDlg(nullptr);
  EXPECT_TRUE(::IsWindow(m_login->GetCurrentHWND()));
  EXPECT_EQ(WindowSize(m_login->GetCurrentHWND()).cx, 700);
}

TEST_F(DialogWindowTest, AMinimisedDialogStoresItsRestoredSize) {
  m_login = MakeLogin();
  m_login->CreateDlg(nullptr);
  const HWND hDlg = m_login->GetCurrentHWND();
  ::SetWindowPos(hDlg, nullptr, 0, 0, 660, 470, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(hDlg, SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(::IsIconic(hDlg));
  m_login->DestroyCurrentWindow();
  DWORD cx = 0, cy = 0;
  EXPECT_TRUE(GetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"SSO_DLG_CX", &cx));
  EXPECT_TRUE(GetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"SSO_DLG_CY", &cy));
  EXPECT_EQ(cx, 660u);
  EXPECT_EQ(cy, 470u);
}

TEST_F(DialogWindowTest, RefusesToShrinkBelowItsMinimumAndLaysOutItsItems) {
  m_login = MakeLogin();
  m_login->CreateDlg(nullptr);
  const HWND hDlg = m_login->GetCurrentHWND();
  MINMAXINFO info{};
  ::SendMessageW(hDlg, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 300);
  EXPECT_EQ(info.ptMinTrackSize.y, 200);

  const RECT cancelBefore = ItemRect(hDlg, IDCANCEL);
  RECT client{};
  ::GetClientRect(hDlg, &client);
  const LONG margin = client.bottom - cancelBefore.bottom;
  ::SetWindowPos(hDlg, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::GetClientRect(hDlg, &client);
  const RECT browser = ItemRect(hDlg, 1084);
  EXPECT_EQ(browser.left, 0);
  EXPECT_EQ(browser.top, 0);
  EXPECT_EQ(browser.right, client.right);
  EXPECT_EQ(browser.bottom, client.bottom);
  const RECT cancel = ItemRect(hDlg, IDCANCEL);
  EXPECT_EQ(cancel.right - cancel.left, cancelBefore.right - cancelBefore.left) << "Cancel keeps its size";
  EXPECT_EQ(client.bottom - cancel.bottom, margin);
  EXPECT_LE(std::abs((cancel.left + cancel.right) - client.right), 1) << "Cancel is centred";
  const RECT animation = ItemRect(hDlg, 1085);
  const RECT text = ItemRect(hDlg, 1083);
  EXPECT_EQ(animation.top, text.top);
  EXPECT_EQ(animation.right, text.left) << "animation and text sit side by side";
  EXPECT_LE(std::abs((animation.left + text.right) - client.right), 1) << "the group is centred";
}

TEST_F(DialogWindowTest, CancelClosesTheDialogAndReportsCancelledOnce) {
  m_login = MakeLogin();
  QueueTicketRequest();
  m_login->CreateDlg(nullptr);
  ASSERT_TRUE(m_login->Browser(nullptr, kSiteUrl));
  const HWND hDlg = m_login->GetCurrentHWND();
  ::SendMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(::IsWindow(hDlg));
  ASSERT_EQ(m_sink.results.size(), 1u);
  EXPECT_EQ(m_sink.results[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
  EXPECT_FALSE(m_sink.results[0].hasXml);
  EXPECT_FALSE(m_login->m_bRequesting);
  EXPECT_FALSE(m_login->m_bReady);
}

TEST_F(DialogWindowTest, CancelOfAnIdentityProviderLoginReportsItsOwnCode) {
  CThirdPartySink sink;
  m_mgr.m_pThirdPartySink = &sink;
  m_login = MakeLogin();
  m_login->CreateDlg(nullptr);
  ASSERT_TRUE(m_login->BrowserThirdParty(nullptr, 1, kSiteUrl));
  ::SendMessageW(m_login->GetCurrentHWND(), WM_COMMAND, IDCANCEL, 0);
  ASSERT_EQ(sink.results.size(), 1u);
  EXPECT_EQ(sink.results[0], static_cast<DWORD>(KXSSO_RESULT_THIRD_PARTY_CLOSED));
  m_mgr.m_pThirdPartySink = nullptr;
}

TEST_F(DialogWindowTest, AParentDestroyedMidLoginCountsAsClosedByTheUser) {
  const HWND parent =
      ::CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  m_login = MakeLogin();
  QueueTicketRequest(parent);  // the login runs for the request made with that window
  m_login->CreateDlg(parent);
  ASSERT_TRUE(m_login->Browser(parent, kSiteUrl));
  const HWND hDlg = m_login->GetCurrentHWND();
  EXPECT_EQ(::GetWindow(hDlg, GW_OWNER), parent);
  ::DestroyWindow(parent);
  EXPECT_FALSE(::IsWindow(hDlg)) << "the owned dialog went with its parent";
  m_login->OnIdle();
  ASSERT_EQ(m_sink.results.size(), 1u);
  EXPECT_EQ(m_sink.results[0].result, static_cast<DWORD>(KXSSO_RESULT_CANCELLED));
}

TEST_F(DialogWindowTest, WithoutTheResourceModuleCreationFailsAndALaterTryWorks) {
  const HMODULE resources = g_hResModule;
  g_hResModule = nullptr;
  m_login = MakeLogin();
  EXPECT_FALSE(m_login->CreateDlg(nullptr)) << "no template: the dialog cannot be made";
  EXPECT_EQ(m_login->GetCurrentHWND(), nullptr);
  EXPECT_FALSE(m_login->m_bReady);
  g_hResModule = resources;
  EXPECT_TRUE(m_login->CreateDlg(nullptr));
  EXPECT_TRUE(::IsWindow(m_login->GetCurrentHWND()));
}

// The module's own dialog through the manager, as the exports drive it: with no template every
// kind of request is answered with 101 and none is left waiting behind another.
TEST_F(DialogWindowTest, WithoutTheResourceModuleEveryRequestIsAnsweredWith101) {
  const HMODULE resources = g_hResModule;
  g_hResModule = nullptr;
  constexpr wchar_t kOtherSite[] = L"https://127.0.0.1:8443/no-template-b";
  CRecordingSink second;
  EXPECT_TRUE(
      m_mgr.GetSSOTicket(&m_sink, nullptr, L"https://localhost:8443/no-template-a", TRUE, FALSE, nullptr));
  EXPECT_TRUE(m_mgr.GetSSOTicket(&second, nullptr, kOtherSite, FALSE, TRUE, nullptr));
  ASSERT_TRUE(PumpUntil([&] { return !m_sink.results.empty() && !second.results.empty(); }));
  for (const CRecordingSink* sink : {&m_sink, &second}) {
    ASSERT_EQ(sink->results.size(), 1u);
    EXPECT_EQ(sink->results[0].result, static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));
    EXPECT_FALSE(sink->results[0].hasXml);
  }
  EXPECT_EQ(m_mgr.QueuedCount(kSSOTypeTicket), 0u);

  struct CCheckSink final : ISSOCheckSink {
    void OnCheckSiteType(DWORD, int) override {}
    void OnCheckZJTicket(DWORD dwResult, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR) override {
      results.push_back(dwResult);
    }
    std::vector<DWORD> results;
  } check;
  CThirdPartySink thirdParty;
  m_mgr.CheckZJTicket(&check, nullptr, kOtherSite, L"ann@acme.example", FALSE);
  m_mgr.GetThirdPartyOAuthToken(&thirdParty, nullptr, 0, kOtherSite);
  EXPECT_EQ(check.results, std::vector<DWORD>{KXSSO_RESULT_NETWORK_ERROR}) << "answered within the call";
  EXPECT_EQ(thirdParty.results, std::vector<DWORD>{KXSSO_RESULT_NETWORK_ERROR});
  const auto login = m_mgr.LoginWrapper()->CurrentLogin();
  EXPECT_TRUE(!login || !login->m_bRequesting) << "no login is left running";

  // With the resource module back, the next request gets its dialog.
  g_hResModule = resources;
  CRecordingSink third;
  m_mgr.GetSSOTicket(&third, nullptr, kOtherSite, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    const auto current = m_mgr.LoginWrapper()->CurrentLogin();
    return current && ::IsWindow(current->GetCurrentHWND());
  }));
  EXPECT_TRUE(third.results.empty());
  EXPECT_TRUE(m_mgr.SSOCancel(&third, kSSOTypeTicket));
}

TEST_F(DialogWindowTest, CancelGetTicketDestroysTheWindowAndClearsTheLogin) {
  m_login = MakeLogin();
  m_login->CreateDlg(nullptr);
  ASSERT_TRUE(m_login->Browser(nullptr, kSiteUrl));
  const HWND hDlg = m_login->GetCurrentHWND();
  EXPECT_TRUE(m_login->CancelGetTicket());
  EXPECT_FALSE(::IsWindow(hDlg));
  EXPECT_FALSE(m_login->m_bRequesting);
  EXPECT_FALSE(m_login->m_bReady);
  EXPECT_TRUE(m_sink.results.empty()) << "a cancel by the manager reports nothing itself";
}

}  // namespace
}  // namespace kx::test
