// The dialog window's life: initialisation, layout, size memory and clean-up.
#include <algorithm>

#include "foundation/system/registry.h"
#include "foundation/trace/trace.h"
#include "signin/dialogs/browser_control/dialog_ids.h"
#include "signin/dialogs/browser_control/sso_browser_dlg.h"
#include "signin/module/module_globals.h"

namespace ids = kx::signin::browser_dialog;

namespace {

constexpr int kBigIconSize = 48;
constexpr LONG kProgressFontHeight = -13;
constexpr int kBaseWidth = 1024;
constexpr int kBaseHeight = 768;
constexpr int kMinDpi = 100;  // sizes are given for 100 logical pixels per inch and never shrink

SIZE SizeOf(HWND hWnd) {
  RECT rc{};
  if (hWnd != nullptr) ::GetWindowRect(hWnd, &rc);
  return {rc.right - rc.left, rc.bottom - rc.top};
}

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND hParent, HWND hChild) {
  RECT rc{};
  ::GetWindowRect(hChild, &rc);
  ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// Centres hWnd over hCentre when that is a visible, restored window, else over the work area,
// and keeps it inside the work area.
void CentreWindow(HWND hWnd, HWND hCentre) {
  RECT window{};
  ::GetWindowRect(hWnd, &window);
  MONITORINFO monitor{sizeof(monitor)};
  ::GetMonitorInfoW(::MonitorFromWindow(hCentre != nullptr ? hCentre : hWnd, MONITOR_DEFAULTTONEAREST),
                    &monitor);
  const RECT work = monitor.rcWork;
  RECT centre = work;
  if (hCentre != nullptr && ::IsWindowVisible(hCentre) && !::IsIconic(hCentre))
    ::GetWindowRect(hCentre, &centre);
  const LONG width = window.right - window.left;
  const LONG height = window.bottom - window.top;
  LONG left = (centre.left + centre.right - width) / 2;
  LONG top = (centre.top + centre.bottom - height) / 2;
  left = std::max(work.left, std::min(left, work.right - width));
  top = std::max(work.top, std::min(top, work.bottom - height));
  ::SetWindowPos(hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT CSSOBrowserDlg::OnInitDialog(HWND hWnd) {
  KX_SCOPE("CSSOBrowserDlg::OnInitDialog");
  m_hWnd = hWnd;
  m_browser.Attach(::GetDlgItem(hWnd, ids::kBrowser));
  AdviseEvents();

  ::ShowWindow(hWnd, SW_HIDE);
  for (const int item : {IDOK, ids::kProgressText, ids::kProgressAnimation}) {
    ::ShowWindow(::GetDlgItem(hWnd, item), SW_HIDE);
  }
  if (g_strDlgCaption.GetLength() > 0) ::SetWindowTextW(hWnd, g_strDlgCaption.GetString());

  InitDialog(hWnd);  // animation strip and control; also marks the dialog ready

  const auto loadIcon = [](int size) {
    return static_cast<HICON>(
        ::LoadImageW(g_hResModule, MAKEINTRESOURCEW(ids::kIcon), IMAGE_ICON, size, size, 0));
  };
  if (g_hResModule != nullptr) {
    m_hBigIcon.Reset(loadIcon(kBigIconSize));
    m_hSmallIcon.Reset(loadIcon(::GetSystemMetrics(SM_CXSMICON)));
    ::SendMessageW(hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hBigIcon.Get()));
    ::SendMessageW(hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hSmallIcon.Get()));
  }

  m_msgHook.InstallHook(hWnd, &PreProcessMessage, this);
  m_bReady = TRUE;
  if (m_hParent == nullptr) BringToFront();

  const HWND text = ::GetDlgItem(hWnd, ids::kProgressText);
  if (text != nullptr) {
    auto current = reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0));
    if (current == nullptr) current = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    LOGFONTW font{};
    if (::GetObjectW(current, sizeof(font), &font) != 0) {
      font.lfHeight = kProgressFontHeight;
      m_hTextFont.Reset(::CreateFontIndirectW(&font));
      if (m_hTextFont) ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(m_hTextFont.Get()), FALSE);
    }
  }

  m_nCancelBottomMargin = 0;
  if (const HWND cancel = ::GetDlgItem(hWnd, IDCANCEL)) {
    RECT client{};
    ::GetClientRect(hWnd, &client);
    m_nCancelBottomMargin = client.bottom - ChildRect(hWnd, cancel).bottom;
  }

  SizeAndCentre();
  return 0;
}

void CSSOBrowserDlg::SizeAndCentre() {
  int dpi = kMinDpi;
  if (const kx::platform::CWindowDC screen(nullptr); screen) {
    dpi = std::max(kMinDpi, ::GetDeviceCaps(screen.Get(), LOGPIXELSX));
  }
  int width = kBaseWidth * dpi / kMinDpi;
  int height = kBaseHeight * dpi / kMinDpi;
  DWORD stored = 0;
  if (GetRegDWORD(HKEY_CURRENT_USER, ids::kSizeKey, ids::kWidthValue, &stored))
    width = static_cast<int>(stored);
  if (GetRegDWORD(HKEY_CURRENT_USER, ids::kSizeKey, ids::kHeightValue, &stored))
    height = static_cast<int>(stored);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CentreWindow(m_hWnd, m_hParent);
}

void CSSOBrowserDlg::OnSize(int cx, int cy) {
  if (m_hWnd == nullptr) return;
  if (const HWND browser = ::GetDlgItem(m_hWnd, ids::kBrowser)) ::MoveWindow(browser, 0, 0, cx, cy, TRUE);
  if (const HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL)) {
    const SIZE size = SizeOf(cancel);
    ::MoveWindow(cancel, (cx - size.cx) / 2, cy - m_nCancelBottomMargin - size.cy, size.cx, size.cy, TRUE);
  }
  const HWND animation = ::GetDlgItem(m_hWnd, ids::kProgressAnimation);
  const HWND text = ::GetDlgItem(m_hWnd, ids::kProgressText);
  const SIZE animationSize = SizeOf(animation);
  const SIZE textSize = SizeOf(text);
  const LONG groupWidth = animationSize.cx + textSize.cx;
  const LONG groupHeight = std::max(animationSize.cy, textSize.cy);
  const LONG left = (cx - groupWidth) / 2;
  const LONG top = (cy - groupHeight) / 2;
  if (animation != nullptr) ::MoveWindow(animation, left, top, animationSize.cx, animationSize.cy, TRUE);
  if (text != nullptr)
    ::MoveWindow(text, left + groupWidth - textSize.cx, top, textSize.cx, textSize.cy, TRUE);
}

void CSSOBrowserDlg::OnDestroy() {
  const HWND hWnd = m_hWnd;
  if (hWnd == nullptr) return;
  // The size the user left a minimised or maximised window at is its restored one.
  WINDOWPLACEMENT placement{sizeof(placement)};
  RECT rc{};
  if ((::IsIconic(hWnd) || ::IsZoomed(hWnd)) && ::GetWindowPlacement(hWnd, &placement)) {
    rc = placement.rcNormalPosition;
  } else {
    ::GetWindowRect(hWnd, &rc);
  }
  SetRegDWORD(HKEY_CURRENT_USER, ids::kSizeKey, ids::kWidthValue, static_cast<DWORD>(rc.right - rc.left));
  SetRegDWORD(HKEY_CURRENT_USER, ids::kSizeKey, ids::kHeightValue, static_cast<DWORD>(rc.bottom - rc.top));

  UnadviseEvents();
  m_browser.Detach();
  if (const HWND text = ::GetDlgItem(hWnd, ids::kProgressText)) ::SendMessageW(text, WM_SETFONT, 0, FALSE);
  m_hTextFont.Reset();
  ::SendMessageW(hWnd, WM_SETICON, ICON_BIG, 0);
  ::SendMessageW(hWnd, WM_SETICON, ICON_SMALL, 0);
  m_hBigIcon.Reset();
  m_hSmallIcon.Reset();
  m_hImageList.Reset();
  m_hAnimation = nullptr;
  m_msgHook.UninstallHook();
  m_bReady = FALSE;
  m_hWnd = nullptr;
}
