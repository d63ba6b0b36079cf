// SSORequestItem: one queued host request. Owned by the manager's queue that holds it.
#pragma once

#include <windows.h>

#include <memory>

#include "kxsso/kxsso.h"

struct SSORequestItem {
  ISSOTicketSink* m_pSink = nullptr;  // not owned
  HWND m_hParent = nullptr;
  std::unique_ptr<wchar_t[]> m_pszSiteURL;  // copy of the caller's URL; NULL when none was given
  int m_nType = 0;                          // KXSSO_REQUEST_TICKET or KXSSO_REQUEST_SUPPORT
  void* m_lpData = nullptr;                 // handed back unchanged
  BOOL m_bForce = FALSE;                    // skip the cached ticket on the timer path
  BOOL m_bUseOAuth = FALSE;                 // OAuth login URL, no cached ticket

  // Copies lpszSiteURL (NULL stays NULL).
  void SetSiteURL(LPCWSTR lpszSiteURL);
  LPCWSTR SiteURL() const { return m_pszSiteURL.get(); }
};
