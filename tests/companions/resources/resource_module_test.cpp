// The built resource module, loaded as the sign-in module loads it (as a data file), read the way
// the login dialogs read it.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "companions/window_capture.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

constexpr DWORD kDataFileFlags = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;

constexpr int kLoginDialog = 1082;
constexpr int kProgressText = 1083;
constexpr int kBrowser = 1084;
constexpr int kProgressAnimation = 1085;
constexpr UINT kLocaleString = 1087;
constexpr int kProgressStrip = 106;
constexpr int kFrameWidth = 19;
constexpr int kFrameCount = 9;
constexpr COLORREF kMaskColour = RGB(255, 0, 255);
constexpr int kDialogIcon = 113;
constexpr int kWebViewDialog = 23033;
constexpr wchar_t kBrowserControlClsid[] = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";

class ResourceModule : public testing::Test {
 protected:
  platform::CModuleHandle m_module{
      ::LoadLibraryExW((BuildDir() + L"companions\\kxres.dll").c_str(), nullptr, kDataFileFlags)};
};

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[128] = {};
  ::GetWindowTextW(window, text, 128);
  return text;
}

// Stands in for the sign-in module's control-host class: a plain window that keeps its text.
class CHostClassStandIn {
 public:
  CHostClassStandIn() {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"AtlAxWin140";
    ::RegisterClassExW(&wc);
  }
  ~CHostClassStandIn() { ::UnregisterClassW(L"AtlAxWin140", ::GetModuleHandleW(nullptr)); }
};

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(ResourceModule, LoginDialogIsAResizableHiddenDialogWithItsItems) {
  ASSERT_TRUE(m_module);
  CHostClassStandIn host;
  platform::CWindowHandle dialog(
      ::CreateDialogParamW(m_module.Get(), MAKEINTRESOURCEW(kLoginDialog), nullptr, PlainDialogProc, 0));
  ASSERT_TRUE(dialog) << ::GetLastError();
  const LONG_PTR style = ::GetWindowLongPtrW(dialog.Get(), GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_VISIBLE);

  struct Item {
    int id;
    const wchar_t* className;
    bool visible;
  };
  for (const Item& item : {Item{kBrowser, L"AtlAxWin140", true}, Item{kProgressText, L"Static", true},
                           Item{kProgressAnimation, L"Static", true}, Item{IDOK, L"Button", false},
                           Item{IDCANCEL, L"Button", true}}) {
    HWND control = ::GetDlgItem(dialog.Get(), item.id);
    ASSERT_NE(control, nullptr) << item.id;
    EXPECT_EQ(ClassOf(control), item.className) << item.id;
    EXPECT_EQ((::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0, item.visible) << item.id;
  }
  HWND browser = ::GetDlgItem(dialog.Get(), kBrowser);
  EXPECT_EQ(TextOf(browser), kBrowserControlClsid) << "the host window names the browser control";

  // The animation frame fits its item, and Cancel leaves a margin below it.
  RECT client{}, animation{}, cancel{};
  ::GetClientRect(dialog.Get(), &client);
  ::GetWindowRect(::GetDlgItem(dialog.Get(), kProgressAnimation), &animation);
  ::GetWindowRect(::GetDlgItem(dialog.Get(), IDCANCEL), &cancel);
  ::MapWindowPoints(nullptr, dialog.Get(), reinterpret_cast<POINT*>(&cancel), 2);
  EXPECT_GE(animation.right - animation.left, kFrameWidth);
  EXPECT_GE(animation.bottom - animation.top, kFrameWidth);
  EXPECT_GT(client.bottom - cancel.bottom, 0);

  // What the user sees while a page loads: the progress items instead of the browser.
  ::SetWindowPos(dialog.Get(), nullptr, 40, 40, 640, 480, SWP_NOZORDER);
  ::ShowWindow(browser, SW_HIDE);
  ::InitCommonControls();
  HIMAGELIST frames = ::ImageList_LoadImageW(m_module.Get(), MAKEINTRESOURCEW(kProgressStrip), kFrameWidth, 0,
                                             kMaskColour, IMAGE_BITMAP, LR_CREATEDIBSECTION);
  SaveWindowImageIfAsked(dialog.Get(), L"browser_login_dialog", [&] {
    HWND animation = ::GetDlgItem(dialog.Get(), kProgressAnimation);
    HDC dc = ::GetDC(animation);
    ::ImageList_Draw(frames, 0, dc, 0, 0, ILD_NORMAL);
    ::ReleaseDC(animation, dc);
  });
  ::ImageList_Destroy(frames);
}

TEST_F(ResourceModule, LocaleStringIsEnUs) {
  ASSERT_TRUE(m_module);
  wchar_t text[16] = {};
  EXPECT_EQ(::LoadStringW(m_module.Get(), kLocaleString, text, 16), 5);
  EXPECT_STREQ(text, L"en_US");
}

TEST_F(ResourceModule, ProgressStripLoadsAsNineMaskedFramesOf19Pixels) {
  ASSERT_TRUE(m_module);
  ::InitCommonControls();
  HIMAGELIST frames = ::ImageList_LoadImageW(m_module.Get(), MAKEINTRESOURCEW(kProgressStrip), kFrameWidth, 0,
                                             kMaskColour, IMAGE_BITMAP, LR_CREATEDIBSECTION);
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(::ImageList_GetImageCount(frames), kFrameCount);
  int width = 0, height = 0;
  ASSERT_TRUE(::ImageList_GetIconSize(frames, &width, &height));
  EXPECT_EQ(width, kFrameWidth);
  EXPECT_EQ(height, kFrameWidth);

  // Drawn onto a grey field, every frame leaves its magenta corners grey and paints a dot.
  constexpr COLORREF kField = RGB(90, 90, 90);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP canvas = ::CreateCompatibleBitmap(screen, kFrameWidth, kFrameWidth);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, canvas);
  for (int frame = 0; frame < kFrameCount; ++frame) {
    RECT all{0, 0, kFrameWidth, kFrameWidth};
    HBRUSH field = ::CreateSolidBrush(kField);
    ::FillRect(dc, &all, field);
    ::DeleteObject(field);
    ASSERT_TRUE(::ImageList_Draw(frames, frame, dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(::GetPixel(dc, 0, 0), kField) << frame;
    EXPECT_EQ(::GetPixel(dc, kFrameWidth - 1, kFrameWidth - 1), kField) << frame;
    int painted = 0;
    for (int y = 0; y < kFrameWidth; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        COLORREF pixel = ::GetPixel(dc, x, y);
        if (pixel != kField) ++painted;
        EXPECT_NE(pixel, kMaskColour) << frame;
      }
    }
    EXPECT_GT(painted, 0) << frame;
  }
  ::SelectObject(dc, old);
  ::DeleteObject(canvas);
  ::DeleteDC(dc);
  ::ImageList_Destroy(frames);
}

TEST_F(ResourceModule, IconLoadsAtTheSizesTheDialogsAsk) {
  ASSERT_TRUE(m_module);
  for (int size : {48, ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CXICON)}) {
    HICON icon = static_cast<HICON>(
        ::LoadImageW(m_module.Get(), MAKEINTRESOURCEW(kDialogIcon), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP colour{};
    ::GetObjectW(info.hbmColor, sizeof(colour), &colour);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
  }
}

TEST_F(ResourceModule, HoldsTheWindowLibrarysDialog) {
  ASSERT_TRUE(m_module);
  EXPECT_NE(::FindResourceW(m_module.Get(), MAKEINTRESOURCEW(kWebViewDialog), RT_DIALOG), nullptr);
}

}  // namespace
}  // namespace kx::test
