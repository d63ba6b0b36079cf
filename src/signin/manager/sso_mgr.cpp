// The manager's hidden window, its timer and its shut-down.
#include "signin/manager/sso_mgr.h"

#include <utility>

#include "foundation/trace/trace.h"
#include "signin/manager/seh_guard.h"
#include "signin/manager/site_clients.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TvoKXFrameWnd_9344feb6-39f9-4e09-8e62-d29318242828";
constexpr UINT kWindowClassStyle = 0x0B;
constexpr DWORD kWindowStyle = 0x04CC0000;
constexpr int kWindowSize = 10;
constexpr UINT_PTR kTimerId = 100;
constexpr UINT kTimerPeriodMs = 100;

}  // namespace

CKXSSOMgr::CKXSSOMgr()
    : m_XMLCtrl(kx::signin::MakeXMLCtrl()), m_spLoginWrapper(std::make_shared<CSSOLoginWrapper>(this)) {}

CKXSSOMgr::~CKXSSOMgr() {
  KX_SCOPE("ZRTvf97624 CKXSSOMgr::~CKXSSOMgr");
  m_arrTicketRequests.clear();
  m_arrSSORequests.clear();
  if (IsWindowAlive()) UnInit();
  m_spLoginWrapper.reset();
}

BOOL CKXSSOMgr::Create(HWND hParent) {
  KX_SCOPE("CKXSSOMgr::Create", KX_NAMED("hParent", static_cast<const void*>(hParent)));
  kx::platform::WindowClassSpec windowClass;
  windowClass.name = kWindowClass;
  windowClass.style = kWindowClassStyle;
  windowClass.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  kx::platform::WindowSpec window;
  window.style = kWindowStyle;
  window.parent = hParent;
  window.x = 0;
  window.y = 0;
  window.width = kWindowSize;
  window.height = kWindowSize;
  if (KX_FAILED_WIN32(CreateMessageWindow(windowClass, window))) return FALSE;
  // Also here: the window may have been attached only after WM_CREATE. A window without its
  // timer drives nothing, so it does not count as made.
  if (KX_FAILED_WIN32(::SetTimer(GetHwnd(), kTimerId, kTimerPeriodMs, nullptr))) {
    DestroyMessageWindow();
    return FALSE;
  }
  return TRUE;
}

bool CKXSSOMgr::EnsureWindowAndBrowser(LPCWSTR lpszSiteUrl) {
  if (!IsWindowAlive() && !Create(nullptr)) return false;
  m_spLoginWrapper->CheckBrowserType(lpszSiteUrl);
  return true;
}

BOOL CKXSSOMgr::CreateBrowserDlg(HWND hParent, bool bForceIE) {
  KX_SCOPE("CKXSSOMgr::CreateBrowserDlg", KX_VAR(bForceIE));
  return m_spLoginWrapper->CreateBrowserDlg(hParent, bForceIE);
}

bool CKXSSOMgr::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_CREATE: {
      KX_SCOPE("CKXSSOMgr::OnCreate");
      ::SetTimer(GetHwnd(), kTimerId, kTimerPeriodMs, nullptr);
      return true;
    }
    case WM_DESTROY: {
      KX_SCOPE("CKXSSOMgr::OnDestroy");
      return true;
    }
    case WM_TIMER:
      OnTimer();
      return true;
    case WM_URLRESPONSE:
      OnURLResponse(wParam, lParam);
      return true;
    case WM_XMLRESPONSE:
      OnXMLResponse(wParam, lParam);
      return true;
    default:
      return false;
  }
}

void CKXSSOMgr::OnTimer() {
  const auto wrapper = m_spLoginWrapper;
  const auto login = wrapper->GetSSOLoginImp();
  if (!login->m_bSSORequesting && !m_arrSSORequests.empty()) {
    KX_TRACE_DETAIL("CKXSSOMgr::OnTimer: Get sso flag again.\n");
    const LPCWSTR head = m_arrSSORequests.front()->SiteURL();
    const CStringEx url(head != nullptr ? head : L"");
    if (!login->GetSSOFlag(GetHwnd(), head != nullptr ? url.GetString() : nullptr)) {
      FailHead(kSSOTypeSupport, KXSSO_RESULT_NETWORK_ERROR);
    }
  }
  TickTicketQueue(wrapper->GetSSOLoginImp());
  wrapper->GetSSOLoginImp()->OnIdle();
}

void CKXSSOMgr::TickTicketQueue(const std::shared_ptr<CSSOLoginCommon>& login) {
  if (login->m_bRequesting || login->m_bCloseLater || m_arrTicketRequests.empty()) return;
  const SSORequestItem& head = *m_arrTicketRequests.front();
  const HWND hParent = head.m_hParent;
  const bool hasUrl = head.SiteURL() != nullptr;
  const CStringEx urlText(hasUrl ? head.SiteURL() : L"");
  const LPCWSTR url = hasUrl ? urlText.GetString() : nullptr;
  const bool bUseOAuth = head.m_bUseOAuth != FALSE;
  const bool bForce = head.m_bForce != FALSE;

  if (!bUseOAuth) {
    if (!bForce && login->GetValidTicket(url, false)) return;
    KX_TRACE_DETAIL("CKXSSOMgr::OnTimer: Get session ticket again.\n", KX_NAMED("pItem->m_bForce", bForce));
  }
  // A request whose window went before its turn has nobody to show a login to.
  if (ParentGone(head)) {
    KX_TRACE_WARNING("CKXSSOMgr::OnTimer: the request's parent window is gone",
                     KX_NAMED("hParent", static_cast<const void*>(hParent)));
    FailHead(kSSOTypeTicket, KXSSO_RESULT_CANCELLED);
    return;
  }
  if (CreateBrowserDlg(hParent, false)) {
    if (m_spLoginWrapper->CreateFailed()) FailHead(kSSOTypeTicket, KXSSO_RESULT_NETWORK_ERROR);
    return;
  }
  const auto current = m_spLoginWrapper->GetSSOLoginImp();
  if (!current->m_bReady) return;
  const BOOL started = bUseOAuth ? current->BrowserTvoOAuth(hParent, url) : current->Browser(hParent, url);
  if (!started) FailHead(kSSOTypeTicket, KXSSO_RESULT_NETWORK_ERROR);
}

void CKXSSOMgr::SSOUnit() {
  const bool ok =
      kx::signin::RunUnderSehGuard([](void* self) { static_cast<CKXSSOMgr*>(self)->UnInit(); }, this);
  if (!ok && IsKXDebugMode()) {
    ::MessageBoxW(nullptr, L"CKXSSOMgr::UnInit catch exception, please call dev to check immediately!",
                  L"KXDebugMode", MB_OK);
  }
}

void CKXSSOMgr::UnInit() {
  KX_SCOPE("ZRTvf97624 CKXSSOMgr::UnInit");
  // A direct-login call under way from an outer frame ends here too, without an answer.
  if (CPendingDirect* pending = std::exchange(m_pPendingDirect, nullptr)) pending->bDisplaced = true;
  const auto login = m_spLoginWrapper->CurrentLogin();
  if (login) {
    if (::IsWindow(login->GetCurrentHWND())) {
      login->UnInit();
      login->DestroyCurrentWindow();
    }
    // The running logins end without a result; queued requests start over once the window is back.
    login->CancelIsSSORequest();
    login->m_bRequesting = FALSE;
    login->m_bReady = FALSE;
    login->m_bError = FALSE;
    login->m_bCloseLater = FALSE;
  }
  KX_TRACE_DETAIL("CKXSSOMgr::UnInit Pre OnIdle, Add log for ZRTvg82799");
  if (login) login->OnIdle();
  KX_TRACE_DETAIL("CKXSSOMgr::UnInit Pre KillTimer, Add log for ZRTvg82799");
  if (IsWindowAlive()) ::KillTimer(GetHwnd(), kTimerId);
  KX_TRACE_DETAIL("CKXSSOMgr::UnInit Pre DestroyWindow, Add log for ZRTvg82799");
  if (IsWindowAlive()) EndWindow();
  // The site-type query ends without an answer; nothing of the module calls back after this.
  if (m_XMLCtrl) m_XMLCtrl->CancelAllHttpGet();
  if (const auto& urlCtrl = m_spLoginWrapper->URLCtrl()) urlCtrl->CancelAllHttpGet();
  m_bSiteTypeRunning = FALSE;
  m_pSiteTypeSink = nullptr;
  KX_TRACE_DETAIL("CKXSSOMgr::UnInit After DestroyWindow, Add log for ZRTvg82799");
}

void CKXSSOMgr::EndWindow() {
  // On its own thread the window stays attached until it is gone, so that OnDestroy runs; from
  // another thread (the module's globals ending there) it is let go of first.
  const HWND hWnd = GetHwnd();
  if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId()) {
    CloseMessageWindow();
  } else {
    DestroyMessageWindow();
  }
}

size_t CKXSSOMgr::QueuedCount(int nType) const {
  return nType == kSSOTypeSupport ? m_arrSSORequests.size() : m_arrTicketRequests.size();
}
