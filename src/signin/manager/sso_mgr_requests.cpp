// The manager's operations behind the exports that start work.
#include <cwchar>
#include <utility>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "signin/manager/sso_mgr.h"

namespace {

bool SameSite(LPCWSTR lpszUrl1, LPCWSTR lpszUrl2) {
  CStringEx server1, site1, server2, site2;
  if (!CEncodeApi::ParseSiteUrl(CStringEx(lpszUrl1), server1, site1)) return false;
  if (!CEncodeApi::ParseSiteUrl(CStringEx(lpszUrl2), server2, site2)) return false;
  return server1.CompareNoCase(server2) == 0 && site1.CompareNoCase(site2) == 0;
}

bool IsEmpty(LPCWSTR text) { return text == nullptr || *text == L'\0'; }

}  // namespace

BOOL CKXSSOMgr::GetSSOTicket(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL, BOOL bForce,
                             BOOL bUseOAuth, void* lpData) {
  KX_SCOPE("CKXSSOMgr::GetSSOTicket", KX_VAR(lpszSiteURL), KX_VAR(bForce), KX_VAR(bUseOAuth));
  if (!EnsureWindowAndBrowser(lpszSiteURL)) {
    if (pSink != nullptr) pSink->OnGetSSOTicket(KXSSO_RESULT_NETWORK_ERROR, nullptr, lpData);
    return TRUE;
  }
  if (IsRequestExist(pSink, lpszSiteURL, kSSOTypeTicket)) return TRUE;
  AddOneRequest(pSink, lpData, hParent, lpszSiteURL, kSSOTypeTicket, bForce, bUseOAuth);
  const auto login = m_spLoginWrapper->GetSSOLoginImp();
  if (!login->m_bRequesting && !bUseOAuth && lpszSiteURL != nullptr)
    login->GetValidTicket(lpszSiteURL, false);
  return TRUE;
}

BOOL CKXSSOMgr::IsSupportSSO(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL, void* lpData) {
  KX_SCOPE("CKXSSOMgr::IsSupportSSO", KX_VAR(lpszSiteURL));
  if (!EnsureWindowAndBrowser(lpszSiteURL)) {
    if (pSink != nullptr) pSink->OnIsSupportSSO(KXSSO_RESULT_NETWORK_ERROR, nullptr, lpData);
    return TRUE;
  }
  if (!IsRequestExist(pSink, lpszSiteURL, kSSOTypeSupport)) {
    AddOneRequest(pSink, lpData, hParent, lpszSiteURL, kSSOTypeSupport, FALSE, FALSE);
  }
  return TRUE;
}

void CKXSSOMgr::DisplacePendingDirect() {
  CPendingDirect* pending = std::exchange(m_pPendingDirect, nullptr);
  if (pending == nullptr) return;
  pending->bDisplaced = true;
  KX_TRACE_INFO("CKXSSOMgr: a later direct login displaced one that had not started");
  if (pending->pCheckSink != nullptr) {
    pending->pCheckSink->OnCheckZJTicket(KXSSO_RESULT_CANCELLED, L"", L"", L"", L"");
  } else if (pending->pThirdPartySink != nullptr) {
    const ThirdPartyTokenInfo info{L"", L"", L"", L""};
    pending->pThirdPartySink->OnGetThirdPartyOAuthToken(KXSSO_RESULT_THIRD_PARTY_CLOSED, &info);
  }
}

void CKXSSOMgr::CheckZJTicket(ISSOCheckSink* pSink, HWND hParent, LPCWSTR lpszSiteUrl, LPCWSTR lpszEmail,
                              BOOL bUseOAuth) {
  KX_SCOPE("CKXSSOMgr::CheckZJTicket", KX_VAR(lpszSiteUrl), KX_VAR(bUseOAuth));
  // Without the window this call is answered at once; a login under way keeps its own caller.
  if (!EnsureWindowAndBrowser(lpszSiteUrl)) {
    if (pSink != nullptr) pSink->OnCheckZJTicket(KXSSO_RESULT_NETWORK_ERROR, L"", L"", L"", L"");
    return;
  }
  // The displaced login's answer goes to its own caller, not to this one; that caller may call
  // again from inside it, and that later call displaces this one.
  DisplacePendingDirect();
  CPendingDirect self;
  self.pCheckSink = pSink;
  CPendingScope pending(*this, self);
  if (const auto running = m_spLoginWrapper->CurrentLogin()) running->EndDirectLogin();
  if (self.bDisplaced) return;
  m_pCheckSink = pSink;
  if (!bUseOAuth) {
    pending.Leave();
    if (lpszSiteUrl != nullptr && m_spLoginWrapper->GetSSOLoginImp()->GetValidTicket(lpszSiteUrl, true))
      return;
    m_pPendingDirect = &self;
    KX_TRACE_INFO("CKXSSOMgr::CheckZJTicket: Get session ticket again.");
  }
  // The dialog's start may pump messages, and the host's callbacks with them.
  CreateBrowserDlg(hParent, true);
  if (self.bDisplaced) return;
  pending.Leave();
  if (m_spLoginWrapper->CreateFailed()) {
    OnNavigator(KXSSO_RESULT_NETWORK_ERROR, nullptr, kSSOTypeIdentityService);
    return;
  }
  const auto login = m_spLoginWrapper->GetSSOLoginImp();
  const bool started = bUseOAuth ? login->BrowseZJOAuth(hParent, lpszSiteUrl, lpszEmail)
                                 : login->BrowseZJ(hParent, lpszSiteUrl, lpszEmail);
  if (!started) OnNavigator(KXSSO_RESULT_NETWORK_ERROR, nullptr, kSSOTypeIdentityService);
}

void CKXSSOMgr::GetThirdPartyOAuthToken(IThirdPartyTokenSink* pSink, HWND hParent, int nClientType,
                                        LPCWSTR lpszSiteUrl) {
  KX_SCOPE("CKXSSOMgr::GetThirdPartyOAuthToken", KX_VAR(lpszSiteUrl));
  if (!EnsureWindowAndBrowser(lpszSiteUrl)) {
    const ThirdPartyTokenInfo info{L"", L"", L"", L""};
    if (pSink != nullptr) pSink->OnGetThirdPartyOAuthToken(KXSSO_RESULT_NETWORK_ERROR, &info);
    return;
  }
  // As for CheckZJTicket.
  DisplacePendingDirect();
  CPendingDirect self;
  self.pThirdPartySink = pSink;
  CPendingScope pending(*this, self);
  if (const auto running = m_spLoginWrapper->CurrentLogin()) running->EndDirectLogin();
  if (self.bDisplaced) return;
  m_pThirdPartySink = pSink;
  CreateBrowserDlg(hParent, true);
  if (self.bDisplaced) return;
  pending.Leave();
  if (m_spLoginWrapper->CreateFailed()) {
    OnNavigator(KXSSO_RESULT_NETWORK_ERROR, nullptr, kSSOTypeIdentityProvider);
    return;
  }
  m_spLoginWrapper->GetSSOLoginImp()->BrowserThirdParty(hParent, nClientType, lpszSiteUrl);
}

SSORequestItem* CKXSSOMgr::AddOneRequest(ISSOTicketSink* pSink, void* lpData, HWND hParent,
                                         LPCWSTR lpszSiteURL, int nType, BOOL bForce, BOOL bUseOAuth) {
  KX_SCOPE("CKXSSOMgr::AddOneRequest");
  KX_TRACE_DETAIL("CKXSSOMgr::AddOneRequest", KX_NAMED("pSink", static_cast<const void*>(pSink)),
                  KX_VAR(lpData), KX_NAMED("hParent", static_cast<const void*>(hParent)), KX_VAR(lpszSiteURL),
                  KX_VAR(nType), KX_VAR(bForce), KX_VAR(bUseOAuth));
  auto item = std::make_unique<SSORequestItem>();
  item->m_pSink = pSink;
  item->m_hParent = hParent;
  item->SetSiteURL(lpszSiteURL);
  item->m_nType = nType;
  item->m_lpData = lpData;
  item->m_bForce = bForce;
  item->m_bUseOAuth = bUseOAuth;
  SSORequestItem* added = item.get();
  QueueOf(nType).push_back(std::move(item));
  return added;
}

BOOL CKXSSOMgr::IsRequestExist(ISSOTicketSink* pSink, LPCWSTR lpszSiteURL, int nType) {
  KX_SCOPE("CKXSSOMgr::IsRequestExist", KX_VAR(nType));
  for (const auto& item : QueueOf(nType)) {
    if (item->m_pSink != pSink || item->m_nType != nType) continue;
    const LPCWSTR stored = item->SiteURL();
    bool duplicate = false;
    if (IsEmpty(lpszSiteURL) || IsEmpty(stored)) {
      duplicate = IsEmpty(lpszSiteURL) && IsEmpty(stored);
    } else {
      // A shorter URL counts only when it still names the same host and site.
      const size_t length = std::wcslen(lpszSiteURL);
      duplicate = std::wcsncmp(stored, lpszSiteURL, length) == 0 &&
                  (stored[length] == L'\0' || SameSite(stored, lpszSiteURL));
    }
    if (duplicate) {
      KX_TRACE_DETAIL("CKXSSOMgr::IsRequestExist() Exist");
      return TRUE;
    }
  }
  return FALSE;
}
