// COpenUrl: construction, the default-browser road, and watching the Internet Explorer window.
#include "network/browser/open_url.h"

#include <exdisp.h>

#include "network/browser/browser_launch.h"
#include "network/browser/ie_page.h"

using Microsoft::WRL::ComPtr;

COpenUrl::COpenUrl(HWND hOwner, BOOL bUseIE) : CMyTimer<COpenUrl>(this), m_hOwner(hOwner), m_bUseIE(bUseIE) {}

COpenUrl::~COpenUrl() { QuitBrowser(); }

BOOL COpenUrl::Open(std::wstring url) {
  if (url.empty()) return FALSE;
  m_strUrl = std::move(url);
  return m_bUseIE ? OpenInIE() : OpenInDefaultBrowser();
}

BOOL COpenUrl::OpenInDefaultBrowser() { return OpenUrlInDefaultBrowser(m_strUrl); }

void COpenUrl::QuitBrowser() {
  if (!m_pBrowser) return;
  ComPtr<IWebBrowser2> browser;
  if (SUCCEEDED(m_pBrowser.As(&browser))) browser->Quit();
  m_pBrowser.Reset();
}

bool COpenUrl::KeptBrowserShowsDocument() const {
  ComPtr<IWebBrowser2> browser;
  return m_pBrowser && SUCCEEDED(m_pBrowser.As(&browser)) && kx::network::HtmlDocumentOf(browser.Get());
}

void COpenUrl::OnTimer(UINT /*message*/, WPARAM timerId, LPARAM /*param*/, BOOL& /*handled*/) {
  if (!m_bUseIE || timerId != kWatchTimerId) return;
  if (KeptBrowserShowsDocument()) return;
  if (const HWND hTimerWnd = GetTimerWindow()) ::KillTimer(hTimerWnd, kWatchTimerId);
  QuitBrowser();
  // Last: the owner may delete this object while it handles the message.
  ::SendMessageW(m_hOwner, WM_OPENURLCLOSED, 0, 0);
}
