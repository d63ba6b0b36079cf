// CWebViewLoginDlg: the login dialog on the WebView2 browser, which the window library hosts as a
// control in one of its own dialogs (template 23033 of the resource module). It cannot read a
// page's form fields one by one: after each successful navigation it runs one script that collects
// a fixed set of named fields, keeps their string values, and then runs the page protocol of
// CSSOLoginCommon, whose field reads are answered from what the script gave.
//
// User-interface thread only; the thread must run a message loop. CreateDlg waits, dispatching
// the thread's messages, until the browser is ready (at most 10 s); the caller then falls back to
// the browser-control dialog. The object must be owned by a std::shared_ptr (CreateWebViewLoginDlg):
// browser completions that arrive after it is gone are dropped.
#pragma once

#include <windows.h>

#include <wrl/client.h>

#include <map>
#include <memory>
#include <string>

#include "platform/vdk_library.h"
#include "platform/webview2.h"
#include "signin/login/sso_login_common.h"

class CWebViewLoginDlg final : public CSSOLoginCommon, private kx::vdk::IWndMsgHandler {
 public:
  CWebViewLoginDlg() = default;
  ~CWebViewLoginDlg() override;

  // --- CSSOLoginCommon ---
  HWND GetCurrentHWND() override { return m_hWnd; }
  // Creates the dialog hidden and waits for the browser; false (window destroyed) when it does
  // not become ready within 10 s or reports that there is no browser.
  bool CreateDlg(HWND hParent) override;
  void DestroyCurrentWindow() override;
  // Also closes the window: a stopped login must leave no page behind for the user.
  BOOL CancelGetTicket() override;
  // Dispatches the thread's messages until the browser is ready (true), the time is up, the
  // browser is known to be missing, or a quit message came (false; the quit message is posted
  // again for the caller's own loop).
  bool WaitInitResult(DWORD dwMilliseconds) override;
  // Before the browser is ready the URL is kept and navigated to once it is.
  void BrowserNavigate(CStringEx strUrl) override;
  HRESULT GetData(const wchar_t* lpszName, std::wstring& strValue) override;
  void ShowSSOLoginWindow() override;
  HRESULT GetTitle(std::wstring& strTitle) override;

  // --- Browser events, forwarded by the handler objects ---
  HRESULT OnNavigationCompleted(ICoreWebView2NavigationCompletedEventArgs* pArgs);
  HRESULT OnScriptCompleted(HRESULT hrError, LPCWSTR lpszJson, const std::wstring& strPageUrl);

  // Runs the field script on the current page; true when it was started.
  bool ExtractTavroOAuthTokenByJS();
  // Takes the script's JSON result into m_mapJSResult; true when it held at least one string.
  bool ExtractJSResult(LPCWSTR lpszJson);

  // The string fields of the last script result, UTF-8.
  const std::map<std::string, std::string>& ScriptFields() const { return m_mapJSResult; }

 private:
  // --- kx::vdk::IWndMsgHandler ---
  BOOL ProcessWindowMessage(UINT message, BOOL* pHandled, WPARAM wParam, LPARAM lParam, LRESULT* pResult,
                            DWORD dwMapId) override;
  void Attach(void* pWindowManager) override;

  static void __cdecl OnDialogCreated(void* pWindowManager, void* pContext);

  LRESULT OnInitDialog();
  LRESULT OnClose();
  void OnUserFolder(kx::vdk::ControlNotification& record);
  void OnWebViewInit(const kx::vdk::ControlNotification& record);
  void OnNoBrowser(const kx::vdk::ControlNotification& record);
  void ReleaseBrowser();
  void DetachFromLibrary();

  HWND m_hWnd = nullptr;
  void* m_pWindowManager = nullptr;
  HWND m_hWebViewCtrl = nullptr;
  Microsoft::WRL::ComPtr<ICoreWebView2> m_pWebView;
  EventRegistrationToken m_tokenNavigationCompleted{};
  std::map<std::string, std::string> m_mapJSResult;
  bool m_bNoBrowser = false;  // the control reported that it has no browser
  CStringEx m_strPendingUrl;  // asked for before the browser was ready
  bool m_bHasPendingUrl = false;
};

// A new WebView2 login object, owned as the login wrapper expects.
std::shared_ptr<CSSOLoginCommon> CreateWebViewLoginDlg();
