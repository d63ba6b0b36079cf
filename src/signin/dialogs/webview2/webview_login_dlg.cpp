#include "signin/dialogs/webview2/webview_login_dlg.h"

#include <algorithm>
#include <utility>

#include "foundation/system/path_api.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "signin/dialogs/webview2/browser_handlers.h"
#include "signin/dialogs/webview2/field_script.h"
#include "signin/dialogs/webview2/page_title_call.h"
#include "signin/dialogs/webview2/script_result.h"
#include "signin/module/module_globals.h"

namespace {

constexpr DWORD kBrowserReadyTimeoutMs = 10000;

const void* TraceHandle(HWND window) { return window; }

// Over the owner when it is showing, else over the work area; kept inside the work area.
void CentreWindow(HWND window) {
  RECT own{};
  if (!::GetWindowRect(window, &own)) return;
  MONITORINFO monitor{sizeof(monitor)};
  ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT work = monitor.rcWork;
  RECT centre = work;
  const HWND owner = ::GetWindow(window, GW_OWNER);
  if (owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &centre);

  const LONG width = own.right - own.left;
  const LONG height = own.bottom - own.top;
  LONG left = (centre.left + centre.right - width) / 2;
  LONG top = (centre.top + centre.bottom - height) / 2;
  left = std::max(work.left, std::min(left, work.right - width));
  top = std::max(work.top, std::min(top, work.bottom - height));
  ::SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

std::shared_ptr<CSSOLoginCommon> CreateWebViewLoginDlg() { return std::make_shared<CWebViewLoginDlg>(); }

CWebViewLoginDlg::~CWebViewLoginDlg() {
  DestroyCurrentWindow();
  m_mapJSResult.clear();
}

bool CWebViewLoginDlg::CreateDlg(HWND hParent) {
  KX_SCOPE("CWebViewLoginDlg::CreateDlg", KX_NAMED("hParent", TraceHandle(hParent)));
  const auto self = weak_from_this().lock();
  DestroyCurrentWindow();
  m_bNoBrowser = false;
  // Before the creation: the control may report during it, and that signal must stay.
  ::ResetEvent(m_hInitEvent.Get());

  kx::vdk::IVdkApp* app = vdkGetApp20201108(0);
  const kx::vdk::CreateRecord record{&CWebViewLoginDlg::OnDialogCreated,
                                     static_cast<kx::vdk::IWndMsgHandler*>(this)};
  const HWND window = app != nullptr ? app->CreateDialogFromTemplate(
                                           g_hResModule, kx::vdk::kWebViewDialogTemplate, hParent, &record, 0)
                                     : nullptr;
  if (window == nullptr) {
    KX_TRACE_ERROR("CWebViewLoginDlg::CreateDlg: the window library made no dialog",
                   KX_NAMED("resourceModule", static_cast<const void*>(g_hResModule)));
    DestroyCurrentWindow();
    return false;
  }
  m_hWnd = window;
  ::ShowWindow(m_hWnd, SW_HIDE);
  KX_TRACE_DETAIL("is webeview, need WaitInitResult,", KX_NAMED("this->m_hWnd", TraceHandle(m_hWnd)),
                  KX_NAMED("hParent", TraceHandle(hParent)));
  if (WaitInitResult(kBrowserReadyTimeoutMs)) return true;
  DestroyCurrentWindow();
  KX_TRACE_ERROR("WaitInitResult fail");
  return false;
}

void __cdecl CWebViewLoginDlg::OnDialogCreated(void* pWindowManager, void* pContext) {
  const kx::vdk::HandlerRecord record{static_cast<kx::vdk::IWndMsgHandler*>(pContext), nullptr};
  vdkSubclassMgr(pWindowManager, &record);
}

void CWebViewLoginDlg::Attach(void* pWindowManager) {
  m_pWindowManager = pWindowManager;
  m_hWnd = vdkGetHWND(pWindowManager);
}

void CWebViewLoginDlg::DetachFromLibrary() {
  void* manager = std::exchange(m_pWindowManager, nullptr);
  if (manager == nullptr) return;
  const kx::vdk::HandlerRecord record{static_cast<kx::vdk::IWndMsgHandler*>(this), nullptr};
  vdkUnsubclassMgr(manager, &record);
}

void CWebViewLoginDlg::ReleaseBrowser() {
  const Microsoft::WRL::ComPtr<ICoreWebView2> webView = std::exchange(m_pWebView, nullptr);
  if (!webView) return;
  webView->remove_NavigationCompleted(m_tokenNavigationCompleted);
  m_tokenNavigationCompleted = {};
}

void CWebViewLoginDlg::DestroyCurrentWindow() {
  ReleaseBrowser();
  m_hWebViewCtrl = nullptr;
  m_bHasPendingUrl = false;
  m_strPendingUrl.Empty();
  const HWND window = std::exchange(m_hWnd, nullptr);
  if (window != nullptr && ::IsWindow(window)) ::DestroyWindow(window);
  m_hImageList.Reset();
  m_hAnimation = nullptr;
  DetachFromLibrary();
}

BOOL CWebViewLoginDlg::CancelGetTicket() {
  const auto self = weak_from_this().lock();
  const BOOL result = CSSOLoginCommon::CancelGetTicket();
  DestroyCurrentWindow();
  return result;
}

void CWebViewLoginDlg::BrowserNavigate(CStringEx strUrl) {
  KX_SCOPE("CWebViewLoginDlg::BrowserNavigate");
  if (m_hWebViewCtrl != nullptr) {
    const auto hr = static_cast<HRESULT>(vdkSendMessage(m_hWebViewCtrl, kx::vdk::kMsgNavigate,
                                                        reinterpret_cast<WPARAM>(strUrl.GetString()), 0));
    if (FAILED(hr))
      KX_TRACE_ERROR("CWebViewLoginDlg::BrowserNavigate failed", KX_NAMED("hr", kx::trace::Hex(hr)));
    return;
  }
  // The browser is still starting (a login asked for inside the wait): go there once it is ready.
  if (m_hWnd == nullptr || m_bNoBrowser) return;
  m_strPendingUrl = strUrl;
  m_bHasPendingUrl = true;
}

HRESULT CWebViewLoginDlg::GetData(const wchar_t* lpszName, std::wstring& strValue) {
  strValue.clear();
  if (lpszName == nullptr) return E_FAIL;
  const auto field = m_mapJSResult.find(WideToUtf8(lpszName));
  if (field == m_mapJSResult.end()) return E_FAIL;
  strValue = Utf8ToWide(field->second);
  return S_OK;
}

void CWebViewLoginDlg::ShowSSOLoginWindow() {
  if (m_hWnd == nullptr) return;
  ::ShowWindow(m_hWnd, SW_SHOW);
  if (m_hParent != nullptr) return;
  ::SetForegroundWindow(m_hWnd);
  ::BringWindowToTop(m_hWnd);
}

HRESULT CWebViewLoginDlg::GetTitle(std::wstring& strTitle) {
  strTitle.clear();
  if (m_hWebViewCtrl == nullptr) return E_FAIL;
  if (FAILED(kx::signin::QueryPageTitle(m_hWebViewCtrl, strTitle)) || strTitle.empty()) return E_FAIL;
  return S_OK;
}

BOOL CWebViewLoginDlg::ProcessWindowMessage(UINT message, BOOL* pHandled, WPARAM, LPARAM lParam,
                                            LRESULT* pResult, DWORD dwMapId) {
  if (dwMapId != 0 || pHandled == nullptr || pResult == nullptr) return FALSE;
  try {
    switch (message) {
      case WM_INITDIALOG:
        *pResult = OnInitDialog();
        *pHandled = TRUE;
        break;
      case WM_CLOSE:
        *pResult = OnClose();
        *pHandled = TRUE;
        break;
      case kx::vdk::kMsgControlNotify: {
        auto* record = reinterpret_cast<kx::vdk::ControlNotification*>(lParam);
        if (record == nullptr || record->controlId != kx::vdk::kWebViewControlId) break;
        if (record->code == kx::vdk::kNotifyUserDataFolder) {
          OnUserFolder(*record);
        } else if (record->code == kx::vdk::kNotifyControlInitialised) {
          OnWebViewInit(*record);
        } else if (record->code == kx::vdk::kNotifyNoBrowser) {
          OnNoBrowser(*record);
        } else {
          break;
        }
        *pResult = 0;
        *pHandled = TRUE;
        break;
      }
      case WM_NCDESTROY:
        // Destroyed from outside (with its owner, say): forget the window and its browser. A login
        // that ran in it is ended as closed by the next timer tick.
        ReleaseBrowser();
        m_hWebViewCtrl = nullptr;
        m_hWnd = nullptr;
        m_bReady = FALSE;
        m_hImageList.Reset();
        m_hAnimation = nullptr;
        break;
      default:
        break;
    }
  } catch (...) {
    KX_TRACE_ERROR("CWebViewLoginDlg::ProcessWindowMessage failed", KX_VAR(message));
  }
  return *pHandled;
}

LRESULT CWebViewLoginDlg::OnInitDialog() {
  InitDialog(m_hWnd);
  m_bReady = FALSE;  // ready only once the browser is
  CentreWindow(m_hWnd);
  return 0;
}

LRESULT CWebViewLoginDlg::OnClose() { return Cancel(); }

void CWebViewLoginDlg::OnUserFolder(kx::vdk::ControlNotification& record) {
  if (record.buffer == nullptr || record.bufferUnits == 0) return;
  const int units = static_cast<int>(std::min<UINT_PTR>(record.bufferUnits, kx::vdk::kUserDataFolderUnits));
  if (CPathApi::GetUserPluginsPath(L"", record.buffer, units) == 0) record.buffer[0] = L'\0';
}

void CWebViewLoginDlg::OnWebViewInit(const kx::vdk::ControlNotification& record) {
  m_hWebViewCtrl = record.control;
  if (m_hWebViewCtrl == nullptr) {
    KX_TRACE_DETAIL("CWebViewLoginDlg::OnWebViewInit, m_WebView init fail");
    return;
  }
  ReleaseBrowser();
  if (auto* unknown =
          reinterpret_cast<IUnknown*>(vdkSendMessage(m_hWebViewCtrl, kx::vdk::kMsgGetWebView, 0, 0))) {
    unknown->QueryInterface(__uuidof(ICoreWebView2), reinterpret_cast<void**>(m_pWebView.GetAddressOf()));
  }
  const auto self = std::static_pointer_cast<CWebViewLoginDlg>(weak_from_this().lock());
  if (m_pWebView && self) {
    Microsoft::WRL::ComPtr<ICoreWebView2NavigationCompletedEventHandler> handler;
    handler.Attach(kx::signin::NewNavigationHandler(self));
    const HRESULT hr = m_pWebView->add_NavigationCompleted(handler.Get(), &m_tokenNavigationCompleted);
    if (FAILED(hr)) m_pWebView.Reset();
  }
  if (!m_pWebView) {
    KX_TRACE_DETAIL("CWebViewLoginDlg::OnWebViewInit, QueryControl fail");
    return;
  }
  m_bReady = TRUE;
  ::SetEvent(m_hInitEvent.Get());
  KX_TRACE_DETAIL("CWebViewLoginDlg::OnWebViewInit, QueryControl success");
  if (m_bHasPendingUrl) {
    m_bHasPendingUrl = false;
    BrowserNavigate(std::exchange(m_strPendingUrl, CStringEx()));
  }
}

void CWebViewLoginDlg::OnNoBrowser(const kx::vdk::ControlNotification& record) {
  KX_TRACE_WARNING("CWebViewLoginDlg::OnWebViewInit, no browser",
                   KX_NAMED("hr", kx::trace::Hex(record.value)));
  m_bNoBrowser = true;
  m_bHasPendingUrl = false;
  ::SetEvent(m_hInitEvent.Get());  // ends the wait at once: there is nothing to wait for
}

HRESULT CWebViewLoginDlg::OnNavigationCompleted(ICoreWebView2NavigationCompletedEventArgs* pArgs) {
  const auto self = weak_from_this().lock();
  if (!m_pWebView) return S_OK;  // late: the window is gone
  BOOL bSuccess = FALSE;
  if (pArgs != nullptr && SUCCEEDED(pArgs->get_IsSuccess(&bSuccess)) && bSuccess)
    ExtractTavroOAuthTokenByJS();
  if (m_hWnd != nullptr && !::IsWindowVisible(m_hWnd)) {
    KX_TRACE_DETAIL("CWebViewLoginDlg::Invoke, ShowSSOLoginWindow");
    ShowSSOLoginWindow();
  }
  return S_OK;
}

bool CWebViewLoginDlg::ExtractTavroOAuthTokenByJS() {
  const auto self = std::static_pointer_cast<CWebViewLoginDlg>(weak_from_this().lock());
  if (!m_pWebView || !self) return false;
  wchar_t* source = nullptr;
  std::wstring pageUrl;
  if (SUCCEEDED(m_pWebView->get_Source(&source)) && source != nullptr) pageUrl = source;
  const kx::platform::CCoTaskMem<wchar_t> owned(source);
  Microsoft::WRL::ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> handler;
  handler.Attach(kx::signin::NewScriptHandler(self, std::move(pageUrl)));
  const HRESULT hr = m_pWebView->ExecuteScript(kx::signin::FieldScript().c_str(), handler.Get());
  if (FAILED(hr))
    KX_TRACE_ERROR("CWebViewLoginDlg::ExtractTavroOAuthTokenByJS failed", KX_NAMED("hr", kx::trace::Hex(hr)));
  return SUCCEEDED(hr);
}

HRESULT CWebViewLoginDlg::OnScriptCompleted(HRESULT hrError, LPCWSTR lpszJson,
                                            const std::wstring& strPageUrl) {
  const auto self = weak_from_this().lock();
  if (!m_pWebView) return S_OK;  // late: the window is gone
  if (hrError != S_OK || lpszJson == nullptr) {
    KX_TRACE_ERROR("CWebViewLoginDlg::Invoke:", KX_NAMED("errorCode", kx::trace::Hex(hrError)));
    return S_OK;
  }
  if (ExtractJSResult(lpszJson)) OnDocumentCompleteExplorer(strPageUrl.c_str());
  return S_OK;
}

bool CWebViewLoginDlg::ExtractJSResult(LPCWSTR lpszJson) {
  return kx::signin::ParseScriptResult(lpszJson, m_mapJSResult, m_lHttpErrorCode) && !m_mapJSResult.empty();
}
