#include "signin/login/sso_login_common.h"

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "signin/manager/sso_mgr.h"
#include "signin/module/module_globals.h"

namespace {
constexpr UINT kAnimationBitmapId = 106;
constexpr int kAnimationFrameWidth = 19;
constexpr COLORREF kAnimationMask = 0xFF00FF;
constexpr int kAnimationControlId = 1085;
constexpr UINT kLastAnimationFrame = 8;
}  // namespace

CSSOLoginCommon::CSSOLoginCommon() : m_hInitEvent(::CreateEventW(nullptr, TRUE, TRUE, nullptr)) {
  GetTicketXMLFromReg();
}

CSSOLoginCommon::~CSSOLoginCommon() = default;

void CSSOLoginCommon::UnInit() {
  // A detached query sends no reply: its flag goes down with it, so the next tick asks again.
  CancelIsSSORequest();
}

BOOL CSSOLoginCommon::CancelGetTicket() {
  m_bReady = FALSE;
  m_bRequesting = FALSE;
  m_bError = FALSE;
  m_bCloseLater = FALSE;
  return TRUE;
}

HWND CSSOLoginCommon::GetCurrentHWND() { return nullptr; }
bool CSSOLoginCommon::CreateDlg(HWND) { return false; }
bool CSSOLoginCommon::WaitInitResult(DWORD) { return true; }
void CSSOLoginCommon::OnCustomerReturn() { ShowSSOLoginWindow(); }

int CSSOLoginCommon::ModeType() const {
  if (m_bThirdPartyMode) return kSSOTypeIdentityProvider;
  return m_bZJMode ? kSSOTypeIdentityService : kSSOTypeTicket;
}

void CSSOLoginCommon::Report(DWORD dwResult, LPCWSTR lpszXml, int nType) {
  if (m_pOwner == nullptr) return;
  // Copies: a callback may start another login, which replaces these members.
  const CStringEx server(m_strServer);
  const CStringEx siteName(m_strSiteName);
  m_pOwner->OnNavigator(dwResult, lpszXml, nType, server, siteName, m_bOAuthLogin);
}

void CSSOLoginCommon::OnIdle() {
  const auto self = weak_from_this().lock();  // a callback may release this object
  if (m_bCloseLater) {
    UnInit();
    DestroyCurrentWindow();
    m_bReady = FALSE;
    m_bRequesting = FALSE;
    m_bCloseLater = FALSE;
    return;
  }
  // A login whose parent went, or whose window went (with an owner that an earlier login gave
  // it, say), has nobody to wait for: it ends as closed, so that the requests behind it go on.
  // The parent comes first: the dialog goes with its owner, and that ends only the requests of
  // the window that went.
  if (m_bRequesting && m_hParent != nullptr && !::IsWindow(m_hParent)) {
    KX_TRACE_WARNING("CSSOLoginCommon::OnIdle: parent window is gone",
                     KX_NAMED("m_hParent", static_cast<const void*>(m_hParent)));
    EndAsClosed(true);
    return;
  }
  if (m_bRequesting && !::IsWindow(GetCurrentHWND())) {
    KX_TRACE_WARNING("CSSOLoginCommon::OnIdle: the login's window is gone");
    EndAsClosed(false);
    return;
  }
  if (!m_bReady || m_hAnimation == nullptr || !m_hImageList) return;
  if (const kx::platform::CWindowDC dc(m_hAnimation); dc) {
    ImageList_Draw(m_hImageList.Get(), static_cast<int>(m_nFrame), dc.Get(), 0, 0, ILD_NORMAL);
  }
  m_nFrame = m_nFrame >= kLastAnimationFrame ? 0 : m_nFrame + 1;
}

LRESULT CSSOLoginCommon::Cancel() {
  KX_SCOPE("CSSOLoginCommon::Cancel");
  EndAsClosed(false);
  return 0;
}

void CSSOLoginCommon::EndAsClosed(bool bParentGone) {
  const auto self = weak_from_this().lock();
  // A login whose final page was handled waits only for its close: it was answered.
  const bool wasRequesting = m_bRequesting != FALSE && m_bCloseLater == FALSE;
  UnInit();
  DestroyCurrentWindow();
  m_bReady = FALSE;
  m_bRequesting = FALSE;
  m_bCloseLater = FALSE;
  // Only a login that was still waiting has a caller to tell.
  if (!wasRequesting || m_pOwner == nullptr) return;
  if (m_bThirdPartyMode) {
    Report(KXSSO_RESULT_THIRD_PARTY_CLOSED, nullptr, kSSOTypeIdentityProvider);
  } else if (bParentGone && ModeType() == kSSOTypeTicket) {
    const CStringEx server(m_strServer);
    const CStringEx siteName(m_strSiteName);
    m_pOwner->OnTicketParentGone(server, siteName);
  } else {
    Report(KXSSO_RESULT_CANCELLED, nullptr, ModeType());
  }
}

LRESULT CSSOLoginCommon::InitDialog(HWND hDlg) {
  m_bReady = TRUE;
  m_hImageList.Reset();
  if (g_hResModule != nullptr) {
    m_hImageList.Reset(ImageList_LoadImageW(g_hResModule, MAKEINTRESOURCEW(kAnimationBitmapId),
                                            kAnimationFrameWidth, 0, kAnimationMask, IMAGE_BITMAP,
                                            LR_CREATEDIBSECTION));
  }
  m_hAnimation = ::GetDlgItem(hDlg, kAnimationControlId);
  return 0;
}
