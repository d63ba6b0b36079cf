// The dialog as the login wrapper drives it: created through the built window library, from the
// built resource module, with the fake WebView2 loader beside the library.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "foundation/system/path_api.h"
#include "signin/dialogs/webview2/dialog_fixture.h"

namespace {

using kx::test::PumpUntil;

long FakeBrowserObjects() {
  HMODULE fake = ::GetModuleHandleW(L"WebView2Loader.dll");
  if (!fake) return -1;
  auto count = reinterpret_cast<long(__cdecl*)()>(
      reinterpret_cast<void*>(::GetProcAddress(fake, "KxFakeWebView2LiveObjects")));
  return count ? count() : -1;
}

// Runs `work` from the thread's message loop, as a timer tick would.
void PostWork(std::function<void()>* work) {
  static const UINT kRun = ::RegisterWindowMessageW(L"KxWebViewDialogTestRun");
  static HWND runner = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == kRun) {
        (*reinterpret_cast<std::function<void()>*>(lp))();
        return 0;
      }
      return ::DefWindowProcW(w, m, wp, lp);
    };
    wc.lpszClassName = L"KxWebViewDialogTestRunner";
    ::RegisterClassW(&wc);
    return ::CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  }();
  ::PostMessageW(runner, kRun, 0, reinterpret_cast<LPARAM>(work));
}

class WebViewLoginDlg : public kx::test::CWebViewDialogTest {
 protected:
  void SetUp() override {
    ::SetEnvironmentVariableW(L"KX_FAKE_WEBVIEW2", nullptr);
    CWebViewDialogTest::SetUp();
  }
  void TearDown() override {
    CWebViewDialogTest::TearDown();
    ::SetEnvironmentVariableW(L"KX_FAKE_WEBVIEW2", nullptr);
  }
};

TEST_F(WebViewLoginDlg, IsCreatedHiddenAndShownByItsFirstNavigation) {
  ASSERT_TRUE(m_dialog->CreateDlg(nullptr));
  const HWND window = m_dialog->GetCurrentHWND();
  ASSERT_TRUE(::IsWindow(window));
  EXPECT_FALSE(::IsWindowVisible(window));
  EXPECT_TRUE(m_dialog->m_bReady);
  EXPECT_EQ(::WaitForSingleObject(m_dialog->m_hInitEvent.Get(), 0), WAIT_OBJECT_0);

  m_dialog->BrowserNavigate(CStringEx(L"https://localhost:1/first"));
  EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(window) != FALSE; }));
  EXPECT_EQ(Title(), L"Page at https://localhost:1/first");
  std::wstring value;
  EXPECT_EQ(m_dialog->GetData(L"ticket", value), E_FAIL) << "the fake runs no script";

  m_dialog->DestroyCurrentWindow();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(m_dialog->GetCurrentHWND(), nullptr);
  EXPECT_EQ(Title(), L"");
  EXPECT_TRUE(PumpUntil([] { return FakeBrowserObjects() == 0; }, 3000)) << FakeBrowserObjects();
}

TEST_F(WebViewLoginDlg, GivesTheBrowserTheUserPluginsFolder) {
  ASSERT_TRUE(m_dialog->CreateDlg(nullptr));
  wchar_t folder[MAX_PATH] = {};
  ASSERT_GT(CPathApi::GetUserPluginsPath(L"EBWebView", folder, MAX_PATH), 0);
  EXPECT_EQ(::GetFileAttributesW(folder) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY))
      << "the fake makes its profile folder in the user-data folder";
}

TEST_F(WebViewLoginDlg, ALoginAskedForDuringTheWaitStartsOnceReady) {
  std::function<void()> navigate = [&] {
    ASSERT_NE(m_dialog->GetCurrentHWND(), nullptr);
    m_dialog->BrowserNavigate(CStringEx(L"https://localhost:1/early"));
  };
  PostWork(&navigate);
  ASSERT_TRUE(m_dialog->CreateDlg(nullptr));
  EXPECT_TRUE(PumpUntil([&] { return Title() == L"Page at https://localhost:1/early"; })) << Title();
}

TEST_F(WebViewLoginDlg, AQuitMessageEndsTheWaitAndIsPostedAgain) {
  ASSERT_TRUE(m_dialog->CreateDlg(nullptr));
  PumpUntil([] { return false; }, 200);
  ::ResetEvent(m_dialog->m_hInitEvent.Get());  // as if the browser were still starting
  ::PostQuitMessage(7);
  const ULONGLONG start = ::GetTickCount64();
  EXPECT_FALSE(m_dialog->WaitInitResult(5000));
  EXPECT_LT(::GetTickCount64() - start, 4000u);
  MSG message{};
  ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(WebViewLoginDlg, WithoutABrowserCreationFailsAtOnce) {
  ::SetEnvironmentVariableW(L"KX_FAKE_WEBVIEW2", L"no-runtime");
  const ULONGLONG start = ::GetTickCount64();
  EXPECT_FALSE(m_dialog->CreateDlg(nullptr));
  EXPECT_LT(::GetTickCount64() - start, 5000u) << "no 10 s wait when the control says there is no browser";
  EXPECT_EQ(m_dialog->GetCurrentHWND(), nullptr);
  EXPECT_FALSE(m_dialog->m_bReady);
}

TEST_F(WebViewLoginDlg, TheWaitEndsOnTimeWithoutMessages) {
  ASSERT_TRUE(m_dialog->CreateDlg(nullptr));
  PumpUntil([] { return false; }, 200);  // let the browser settle; then nothing more comes
  ::ResetEvent(m_dialog->m_hInitEvent.Get());
  EXPECT_FALSE(m_dialog->WaitInitResult(300));
  EXPECT_TRUE(::IsWindow(m_dialog->GetCurrentHWND())) << "only CreateDlg destroys the window after a wait";
}

TEST_F(WebViewLoginDlg, ClosingOrCancellingDestroysTheWindow) {
  ASSERT_TRUE(m_dialog->CreateDlg(nullptr));
  m_dialog->m_bRequesting = TRUE;
  const HWND first = m_dialog->GetCurrentHWND();
  ::SendMessageW(first, WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(first));
  EXPECT_EQ(m_dialog->GetCurrentHWND(), nullptr);
  EXPECT_FALSE(m_dialog->m_bRequesting);

  ASSERT_TRUE(m_dialog->CreateDlg(nullptr));
  const HWND second = m_dialog->GetCurrentHWND();
  m_dialog->m_bRequesting = TRUE;
  EXPECT_TRUE(m_dialog->CancelGetTicket());
  EXPECT_FALSE(::IsWindow(second));
  EXPECT_FALSE(m_dialog->m_bRequesting);
}

TEST_F(WebViewLoginDlg, AnswersFieldReadsFromTheScriptResult) {
  ASSERT_TRUE(m_dialog->ExtractJSResult(L"{\"result\":\"1\",\"errorcode\":\"401a\",\"ticket\":\"\"}"));
  EXPECT_EQ(m_dialog->m_lHttpErrorCode, 401);
  std::wstring value;
  EXPECT_EQ(m_dialog->GetData(L"result", value), S_OK);
  EXPECT_EQ(value, L"1");
  EXPECT_EQ(m_dialog->GetData(L"ticket", value), S_OK);
  EXPECT_EQ(value, L"");
  EXPECT_EQ(m_dialog->GetData(L"SAMLResponse", value), E_FAIL);
  EXPECT_EQ(m_dialog->GetData(nullptr, value), E_FAIL);
  EXPECT_FALSE(m_dialog->ExtractJSResult(L"{}")) << "an empty result examines nothing";
  EXPECT_FALSE(m_dialog->ExtractJSResult(L"null"));
}

}  // namespace

// The bitmaps of the animation strip: alive while the image list is.
HBITMAP StripBitmap(HIMAGELIST list) {
  IMAGEINFO info{};
  return list != nullptr && ImageList_GetImageInfo(list, 0, &info) ? info.hbmImage : nullptr;
}

TEST_F(WebViewLoginDlg, TheAnimationStripGoesWithTheWindowHoweverItGoes) {
  const std::pair<const char*, std::function<void(HWND)>> ways[] = {
      {"DestroyCurrentWindow", [&](HWND) { m_dialog->DestroyCurrentWindow(); }},
      {"closed by the user", [](HWND window) { ::SendMessageW(window, WM_CLOSE, 0, 0); }},
      {"destroyed from outside", [](HWND window) { ::DestroyWindow(window); }},
  };
  for (const auto& [what, destroy] : ways) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(m_dialog->CreateDlg(nullptr));
    const HBITMAP strip = StripBitmap(m_dialog->m_hImageList.Get());
    ASSERT_NE(strip, nullptr) << "the dialog loaded its animation strip";
    ASSERT_EQ(::GetObjectType(strip), static_cast<DWORD>(OBJ_BITMAP));
    destroy(m_dialog->GetCurrentHWND());
    EXPECT_FALSE(::IsWindow(m_dialog->GetCurrentHWND()));
    EXPECT_EQ(::GetObjectType(strip), 0u) << "the image list's bitmap was freed";
  }

  ::SetEnvironmentVariableW(L"KX_FAKE_WEBVIEW2", L"no-runtime");
  EXPECT_FALSE(m_dialog->CreateDlg(nullptr));
  EXPECT_EQ(StripBitmap(m_dialog->m_hImageList.Get()), nullptr) << "a failed start leaves no image list";
}
