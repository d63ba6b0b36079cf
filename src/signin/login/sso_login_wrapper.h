// CSSOLoginWrapper: chooses the browser kind of each site from its "EnableWebView2" toggle and
// holds the login object of that kind, created on demand. The kind changes only between logins;
// when a WebView2 dialog cannot be made, the browser control takes over for the rest of that
// request. A support query runs in the current login object; one that is replaced has its query
// detached, so that its successor asks again. User-interface thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "foundation/text/string_ex.h"
#include "signin/login/sso_login_common.h"

class CKXSSOMgr;

class CSSOLoginWrapper {
 public:
  // Makes the login object of a browser kind (true: WebView2). A maker that gives none leaves a
  // login object whose dialog cannot be made.
  using LoginFactory = std::function<std::shared_ptr<CSSOLoginCommon>(bool bWebView)>;
  // Replaces the maker of login objects (the module's two dialogs by default); an empty one restores
  // the default.
  static void SetLoginFactory(LoginFactory factory);

  explicit CSSOLoginWrapper(CKXSSOMgr* pOwner);

  void CheckBrowserType(LPCWSTR lpszSiteUrl);
  // FALSE when the dialog window exists; else tries to create it and returns TRUE.
  BOOL CreateBrowserDlg(HWND hParent, bool bForceIE);
  // Whether the last CreateBrowserDlg left no dialog and no fall-back to try.
  bool CreateFailed() const { return m_bCreateFailed; }
  std::shared_ptr<CSSOLoginCommon> GetSSOLoginImp();
  // The current login object without creating one (may be empty).
  std::shared_ptr<CSSOLoginCommon> CurrentLogin() const { return m_spLogin; }
  // The URL-interface client of the support query, shared by every login object.
  const std::shared_ptr<CRvURLCtrl>& URLCtrl() const { return m_spURLCtrl; }

 private:
  std::shared_ptr<CSSOLoginCommon> m_spLogin;
  bool m_bVdkWebView = false;
  CKXSSOMgr* m_pOwner = nullptr;
  bool m_bCreateFailed = false;
  CStringEx m_strCheckedUrl;   // the URL of the last CheckBrowserType
  CStringEx m_strFallbackUrl;  // the request whose WebView2 dialog failed keeps the browser control
  std::shared_ptr<CRvURLCtrl> m_spURLCtrl;
};
