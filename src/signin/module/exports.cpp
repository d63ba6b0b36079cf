// The module's exported functions: each takes the manager and runs its operation of that name.
#include "kxsso/kxsso.h"
#include "signin/manager/sso_mgr.h"
#include "signin/module/export_guard.h"
#include "signin/module/module_globals.h"
#include "signin/module/sso_mgr_global.h"

using kx::signin::GuardExport;
using kx::signin::GuardExportVoid;

extern "C" {

BOOL WINAPI KXGetSSOTicket(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL, BOOL bForce,
                           BOOL bUseOAuth, void* lpData) {
  return GuardExport("KXGetSSOTicket", TRUE, [&] {
    return GetSSOMgr()->GetSSOTicket(pSink, hParent, lpszSiteURL, bForce, bUseOAuth, lpData);
  });
}

BOOL WINAPI KXIsSupportSSO(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL, void* lpData) {
  return GuardExport("KXIsSupportSSO", TRUE,
                     [&] { return GetSSOMgr()->IsSupportSSO(pSink, hParent, lpszSiteURL, lpData); });
}

BOOL WINAPI KXSSOUnit(void) {
  return GuardExport("KXSSOUnit", TRUE, [] {
    GetSSOMgr()->SSOUnit();
    return TRUE;
  });
}

BOOL WINAPI KXSSOCancel(ISSOTicketSink* pSink, int nType) {
  return GuardExport("KXSSOCancel", FALSE, [&] { return GetSSOMgr()->SSOCancel(pSink, nType); });
}

BOOL WINAPI KXSSOSetDlgCaption(LPCWSTR caption) {
  return GuardExport("KXSSOSetDlgCaption", FALSE, [&]() -> BOOL {
    if (caption == nullptr) return FALSE;
    g_strDlgCaption = caption;
    return TRUE;
  });
}

BOOL WINAPI KXCheckSiteType(ISSOCheckSink* pSink, LPCWSTR lpszSiteUrl) {
  return GuardExport("KXCheckSiteType", FALSE,
                     [&] { return GetSSOMgr()->CheckSiteType(pSink, lpszSiteUrl); });
}

void WINAPI KXCheckZJTicket(ISSOCheckSink* pSink, HWND hParent, LPCWSTR lpszSiteUrl, LPCWSTR lpszEmail,
                            BOOL bUseOAuth) {
  GuardExportVoid("KXCheckZJTicket",
                  [&] { GetSSOMgr()->CheckZJTicket(pSink, hParent, lpszSiteUrl, lpszEmail, bUseOAuth); });
}

void WINAPI KXGetThirdPartyOAuthToken(IThirdPartyTokenSink* pSink, HWND hParent, int nClientType,
                                      LPCWSTR lpszSiteUrl) {
  GuardExportVoid("KXGetThirdPartyOAuthToken",
                  [&] { GetSSOMgr()->GetThirdPartyOAuthToken(pSink, hParent, nClientType, lpszSiteUrl); });
}

}  // extern "C"
