#include "signin/dialogs/browser_control/sso_browser_dlg.h"

#include <exception>

#include "foundation/trace/trace.h"
#include "platform/control_host_classes.h"
#include "platform/module.h"
#include "signin/dialogs/browser_control/browser_emulation.h"
#include "signin/dialogs/browser_control/dialog_ids.h"
#include "signin/module/module_globals.h"

namespace ids = kx::signin::browser_dialog;

namespace {

// navNoReadFromCache | navNoWriteToCache: every login page comes from the site.
constexpr long kNavigateFlags = 0x04 | 0x08;
// Ends a window whose object let go of it while the control's event was still running.
constexpr UINT kDestroyLaterMessage = WM_APP + 1;

}  // namespace

CSSOBrowserDlg::CSSOBrowserDlg() {
  kx::platform::RegisterControlHostClasses(kx::platform::CModule::GetModuleInstance());
  SetWebBrowserVersion();
}

CSSOBrowserDlg::~CSSOBrowserDlg() {
  UnadviseEvents();
  m_nEventDepth = 0;  // no event can run once the last owner is gone
  DestroyCurrentWindow();
  m_msgHook.UninstallHook();
  m_browser.Detach();
}

void CSSOBrowserDlg::SetWebBrowserVersion() {
  kx::signin::WriteBrowserSettings(kx::signin::HostProgramFileName(),
                                   kx::signin::BrowserControlMajorVersion());
}

void CSSOBrowserDlg::UnInit() {
  CSSOLoginCommon::UnInit();
  UnadviseEvents();
  m_browser.Detach();
}

BOOL CSSOBrowserDlg::CancelGetTicket() {
  UnadviseEvents();
  m_browser.Detach();
  DestroyCurrentWindow();
  m_bReady = FALSE;
  m_bRequesting = FALSE;
  m_bError = FALSE;
  // A handled page's pending close is moot without a window, and would mute the next login.
  m_bCloseLater = FALSE;
  return TRUE;
}

void CSSOBrowserDlg::OnIdle() { CSSOLoginCommon::OnIdle(); }

bool CSSOBrowserDlg::CreateDlg(HWND hParent) {
  KX_SCOPE("CSSOBrowserDlg::CreateDlg", KX_NAMED("hParent", static_cast<const void*>(hParent)));
  m_hParent = hParent;
  if (::IsWindow(m_hWnd)) return true;
  // Without the resource module there is no template: a NULL module would take one of the host
  // program's own resources.
  if (g_hResModule == nullptr) {
    KX_TRACE_ERROR("CSSOBrowserDlg::CreateDlg: no resource module, so no dialog template");
    return false;
  }
  const HWND hWnd = ::CreateDialogParamW(g_hResModule, MAKEINTRESOURCEW(ids::kTemplate), hParent, &DialogProc,
                                         reinterpret_cast<LPARAM>(this));
  if (hWnd == nullptr) {
    // No window will come of later tries either: the request is answered rather than kept waiting.
    KX_TRACE_ERROR("CSSOBrowserDlg::CreateDlg: the dialog could not be created",
                   KX_NAMED("dwLastError", ::GetLastError()));
    return false;
  }
  if (::IsWindowVisible(hWnd)) ::ShowWindow(hWnd, SW_HIDE);
  return true;
}

void CSSOBrowserDlg::DestroyCurrentWindow() {
  const HWND hWnd = m_hWnd;
  if (hWnd == nullptr) return;
  if (!::IsWindow(hWnd)) {
    m_hWnd = nullptr;
    return;
  }
  if (m_nEventDepth == 0) {
    ::DestroyWindow(hWnd);
    return;
  }
  // Destroying the control inside its own event pulls the page out from under it: the dialog
  // lets go now and the window follows once the event has returned.
  OnDestroy();
  ::SetWindowLongPtrW(hWnd, DWLP_USER, 0);
  ::PostMessageW(hWnd, kDestroyLaterMessage, 0, 0);
}

void CSSOBrowserDlg::ShowPage(bool bShowPage) {
  if (m_hWnd == nullptr) return;
  const int progress = bShowPage ? SW_HIDE : SW_SHOW;
  ::ShowWindow(::GetDlgItem(m_hWnd, ids::kProgressText), progress);
  ::ShowWindow(::GetDlgItem(m_hWnd, ids::kProgressAnimation), progress);
  ::ShowWindow(::GetDlgItem(m_hWnd, ids::kBrowser), bShowPage ? SW_SHOW : SW_HIDE);
}

void CSSOBrowserDlg::BringToFront() {
  if (m_hWnd == nullptr) return;
  ::SetForegroundWindow(m_hWnd);
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CSSOBrowserDlg::OnCustomerReturn() {
  if (m_hWnd == nullptr) return;
  ShowPage(true);
  ::ShowWindow(m_hWnd, SW_SHOW);
  if (m_hParent == nullptr) BringToFront();
}

void CSSOBrowserDlg::ShowSSOLoginWindow() {
  if (m_hWnd == nullptr) return;
  ShowPage(true);
  ::ShowWindow(m_hWnd, SW_SHOW);
  ::SetForegroundWindow(m_hWnd);
}

void CSSOBrowserDlg::BrowserNavigate(CStringEx strUrl) {
  const unsigned navigation = m_navigations.Asked(strUrl.GetString());
  const HRESULT hr = m_browser.Navigate(strUrl.GetString(), kNavigateFlags);
  if (FAILED(hr)) {
    m_navigations.Failed(navigation);
    KX_TRACE_ERROR("CSSOBrowserDlg::BrowserNavigate failed", KX_NAMED("hr", kx::trace::Hex(hr)));
  }
}

HRESULT CSSOBrowserDlg::GetData(const wchar_t* lpszName, std::wstring& strValue) {
  return m_browser.GetData(lpszName, strValue);
}

HRESULT CSSOBrowserDlg::GetTitle(std::wstring& strTitle) { return m_browser.GetTitle(strTitle); }

void CSSOBrowserDlg::OnCancel() {
  KX_SCOPE("CSSOBrowserDlg::OnCancel");
  // The login logic's close: UnInit, window gone, state settled, then the report.
  Cancel();
}

INT_PTR CALLBACK CSSOBrowserDlg::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kDestroyLaterMessage) {
    ::DestroyWindow(hWnd);
    return TRUE;
  }
  if (message == WM_INITDIALOG) {
    ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
  }
  auto* dialog = reinterpret_cast<CSSOBrowserDlg*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
  if (dialog == nullptr) return FALSE;
  if (message == WM_NCDESTROY) ::SetWindowLongPtrW(hWnd, DWLP_USER, 0);
  try {
    if (message == WM_INITDIALOG) return dialog->OnInitDialog(hWnd);
    INT_PTR result = 0;
    return dialog->OnMessage(message, wParam, lParam, result) ? result : FALSE;
  } catch (const std::exception& error) {
    KX_TRACE_ERROR("CSSOBrowserDlg::DialogProc: exception", KX_NAMED("what", error.what()));
  } catch (...) {
    KX_TRACE_ERROR("CSSOBrowserDlg::DialogProc: exception");
  }
  return FALSE;
}

bool CSSOBrowserDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  switch (message) {
    case WM_DESTROY:
      OnDestroy();
      return true;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        KX_TRACE_DETAIL("CSSOBrowserDlg::OnOk");
        return true;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        OnCancel();
        return true;
      }
      return false;
    case WM_SIZE:
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return true;
    case WM_GETMINMAXINFO: {
      constexpr LONG kMinWidth = 300;
      constexpr LONG kMinHeight = 200;
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = {kMinWidth, kMinHeight};
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

std::shared_ptr<CSSOLoginCommon> CreateBrowserControlLogin() { return std::make_shared<CSSOBrowserDlg>(); }
