#include "signin/manager/sso_request_item.h"

#include <cwchar>

void SSORequestItem::SetSiteURL(LPCWSTR lpszSiteURL) {
  m_pszSiteURL.reset();
  if (lpszSiteURL == nullptr) return;
  const size_t length = std::wcslen(lpszSiteURL);
  m_pszSiteURL = std::make_unique<wchar_t[]>(length + 1);  // zero-filled
  std::wmemcpy(m_pszSiteURL.get(), lpszSiteURL, length);
}
