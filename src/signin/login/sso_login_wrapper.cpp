#include "signin/login/sso_login_wrapper.h"

#include <utility>

#include "foundation/trace/trace.h"
#include "signin/dialogs/browser_control/sso_browser_dlg.h"
#include "signin/dialogs/webview2/webview_login_dlg.h"
#include "signin/manager/site_clients.h"
#include "siteapi/config/toggle_service.h"

namespace {

// The module's own two dialogs, unless a test installed another maker.
std::shared_ptr<CSSOLoginCommon> MakeLoginDialog(bool bWebView) {
  return bWebView ? CreateWebViewLoginDlg() : CreateBrowserControlLogin();
}

// Stands in when a maker gives no login object: its dialog can never be made.
class CNoDialogLogin final : public CSSOLoginCommon {
 public:
  void DestroyCurrentWindow() override {}
  void BrowserNavigate(CStringEx) override {}
  HRESULT GetData(const wchar_t*, std::wstring&) override { return E_NOTIMPL; }
  void ShowSSOLoginWindow() override {}
  HRESULT GetTitle(std::wstring&) override { return E_NOTIMPL; }
};

CSSOLoginWrapper::LoginFactory& Factory() {
  static CSSOLoginWrapper::LoginFactory factory = MakeLoginDialog;
  return factory;
}

}  // namespace

void CSSOLoginWrapper::SetLoginFactory(LoginFactory factory) { Factory() = std::move(factory); }

CSSOLoginWrapper::CSSOLoginWrapper(CKXSSOMgr* pOwner)
    : m_pOwner(pOwner), m_spURLCtrl(kx::signin::MakeURLCtrl()) {}

void CSSOLoginWrapper::CheckBrowserType(LPCWSTR lpszSiteUrl) {
  bool currentToggle = false;
  if (auto service = getToggleService(lpszSiteUrl)) {
    currentToggle = service->getToggle("EnableWebView2", false);
    KX_TRACE_DETAIL("CSSOLoginWrapper::CheckBrowserType, EnableWebView2 toggle,", KX_VAR(currentToggle));
  }
  const CStringEx url(lpszSiteUrl != nullptr ? lpszSiteUrl : L"");
  if (url != m_strFallbackUrl) m_strFallbackUrl.Empty();
  if (m_strFallbackUrl.GetLength() > 0) currentToggle = false;  // this request stays on the fall-back
  m_strCheckedUrl = url;
  if (currentToggle == m_bVdkWebView) return;
  // A running login keeps its browser; the kind changes once it has ended.
  if (m_spLogin && m_spLogin->m_bRequesting && !m_spLogin->m_bCloseLater) return;
  if (m_spLogin) {
    const auto login = std::exchange(m_spLogin, nullptr);
    // Its reply would reach the successor, which knows nothing of the query's site.
    if (login->m_bSSORequesting) login->CancelIsSSORequest();
    if (::IsWindow(login->GetCurrentHWND())) login->DestroyCurrentWindow();
  }
  m_bVdkWebView = currentToggle;
}

std::shared_ptr<CSSOLoginCommon> CSSOLoginWrapper::GetSSOLoginImp() {
  if (!m_spLogin) {
    KX_TRACE_DETAIL("CSSOLoginWrapper::GetSSOLoginImp", KX_VAR(m_bVdkWebView));
    m_spLogin = Factory() ? Factory()(m_bVdkWebView) : MakeLoginDialog(m_bVdkWebView);
    if (!m_spLogin) m_spLogin = std::make_shared<CNoDialogLogin>();
    m_spLogin->m_pOwner = m_pOwner;
    m_spLogin->SetURLCtrl(m_spURLCtrl);
  }
  return m_spLogin;
}

BOOL CSSOLoginWrapper::CreateBrowserDlg(HWND hParent, bool bForceIE) {
  m_bCreateFailed = false;
  if (::IsWindow(GetSSOLoginImp()->GetCurrentHWND())) return FALSE;
  const bool wasWebView = m_bVdkWebView;
  const std::shared_ptr<CSSOLoginCommon> creating = GetSSOLoginImp();
  const bool createResult = creating->CreateDlg(hParent);
  KX_TRACE_DETAIL("CSSOLoginWrapper::CreateBrowserDlgZRTuy78305 create m_cSSOIE", KX_VAR(createResult),
                  KX_NAMED("hParent", static_cast<const void*>(hParent)));
  if (createResult) return TRUE;
  // The WebView2 start pumps messages: a call made meanwhile may have put another login object in
  // place, with its own dialog and login. That one stays; this call's dialog is not needed.
  if (m_spLogin != creating) {
    KX_TRACE_INFO("CSSOLoginWrapper::CreateBrowserDlg: another login took the dialog meanwhile");
    return TRUE;
  }
  // A direct login asked for while the start pumped messages was started in this very dialog:
  // it goes on in the fall-back, or is told that it was closed.
  const bool bDirectWaiting = creating->m_bRequesting && !creating->m_bCloseLater &&
                              (creating->m_bZJMode || creating->m_bThirdPartyMode);
  // Its reply would reach the successor, which knows nothing of the query's site.
  if (creating->m_bSSORequesting) creating->CancelIsSSORequest();
  m_spLogin.reset();
  m_bVdkWebView = false;
  if (wasWebView) m_strFallbackUrl = m_strCheckedUrl;
  if (!wasWebView) {
    m_bCreateFailed = true;  // the browser control itself cannot be made: nothing is left to try
    if (bDirectWaiting) creating->EndDirectLogin();
    return TRUE;
  }
  if (bForceIE || bDirectWaiting) {
    KX_TRACE_DETAIL("create IE");
    const bool forced = GetSSOLoginImp()->CreateDlg(hParent);
    KX_TRACE_DETAIL("force create IE result",
                    KX_NAMED("GetSSOLoginImp()->GetCurrentHWND()",
                             static_cast<const void*>(GetSSOLoginImp()->GetCurrentHWND())));
    if (!forced) {
      m_spLogin.reset();
      m_bCreateFailed = true;
    }
  }
  if (!bDirectWaiting) return TRUE;
  if (m_spLogin && ::IsWindow(m_spLogin->GetCurrentHWND())) {
    m_spLogin->TakeOverLogin(*creating);
  } else {
    creating->EndDirectLogin();
  }
  return TRUE;
}
