// CSSOBrowserDlg: the login window built on the system's HTML browser control. It implements the
// browser-dependent operations of the login logic, runs the page protocol on every completed
// document (frames included), keeps its size in the registry, and gives the modeless dialog
// keyboard navigation through a message hook.
//
// The window is created hidden by CreateDlg and shown only when a page needs the user. The object
// outlives its windows and can create a new one for the next login. Always owned by a shared
// pointer (the login logic relies on it). User-interface thread only.
#pragma once

#include <windows.h>

#include <wrl/client.h>

#include <memory>
#include <string>

#include "platform/event_sink.h"
#include "platform/ui_resources.h"
#include "signin/dialogs/browser_control/browser.h"
#include "signin/dialogs/browser_control/msg_hook.h"
#include "signin/dialogs/browser_control/navigation_starts.h"
#include "signin/login/sso_login_common.h"

class CSSOBrowserDlg final : public CSSOLoginCommon {
 public:
  CSSOBrowserDlg();
  ~CSSOBrowserDlg() override;

  void UnInit() override;
  BOOL CancelGetTicket() override;
  void OnIdle() override;
  HWND GetCurrentHWND() override { return m_hWnd; }
  // Creates the dialog hidden, with hParent as its parent; true when the window exists afterwards.
  // False when the dialog cannot be made (no resource module, or its template or control fails),
  // so that the request that asked for it is answered instead of waiting for ever.
  bool CreateDlg(HWND hParent) override;
  void DestroyCurrentWindow() override;
  void OnCustomerReturn() override;
  void BrowserNavigate(CStringEx strUrl) override;
  HRESULT GetData(const wchar_t* lpszName, std::wstring& strValue) override;
  void ShowSSOLoginWindow() override;
  HRESULT GetTitle(std::wstring& strTitle) override;

  // Prepares the browser control's settings for this host program.
  static void SetWebBrowserVersion();
  // The message hook's pre-translate callback (pContext is the dialog): TRUE, with the message
  // turned into WM_NULL, when the control took it as an accelerator.
  static BOOL PreProcessMessage(MSG* pMsg, void* pContext);

  // The control's events, with the page's address as the event gave it.
  void OnDocumentCompleteExplorer(const std::wstring& strUrl);
  void OnNavigateError(const std::wstring& strUrl, long lStatusCode, bool bHasStatus);
  void OnBeforeNatigate(const std::wstring& strUrl);

 private:
  static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
  LRESULT OnInitDialog(HWND hWnd);
  void OnSize(int cx, int cy);
  void OnDestroy();
  void OnCancel();
  void AdviseEvents();
  void UnadviseEvents();
  void ShowPage(bool bShowPage);
  void BringToFront();
  void SizeAndCentre();

  CBrowser m_browser;
  CKXSSOMsgHook m_msgHook;
  int m_nCancelBottomMargin = 0;
  kx::platform::CFontHandle m_hTextFont;
  kx::platform::CIconHandle m_hBigIcon;
  kx::platform::CIconHandle m_hSmallIcon;
  HWND m_hWnd = nullptr;
  Microsoft::WRL::ComPtr<kx::platform::CEventSink> m_sink;
  // Until the last asked navigation starts, the control's events are those of a page it replaced.
  kx::signin::CNavigationStarts m_navigations;
  int m_nEventDepth = 0;  // > 0 while one of the control's events runs
};

// A new login object of the browser-control kind, for the login wrapper.
std::shared_ptr<CSSOLoginCommon> CreateBrowserControlLogin();
