// CSSOLoginCommon: the browser-independent half of a login. It builds the login URL for a site,
// keeps the login's state, recognises the final page by where it came from, its title and its
// named form fields, packs those fields into the ticket XML, hands the result to the manager and
// closes the dialog on the next timer tick. The browser-dependent half is the twelve virtual
// operations, which each login dialog implements. The ticket cache (ticket_cache.cpp) and the
// support query are members too.
//
// Everything runs on the host's user-interface thread. Results go out through the owner's
// OnNavigator, whose callbacks may call any export again: the object settles its own state before
// each report and is owned by a shared pointer, which the callers keep for the whole call.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>

#include "foundation/text/string_ex.h"
#include "platform/ui_resources.h"
#include "platform/unique_resource.h"

class CKXSSOMgr;
class CRvURLCtrl;
class CURLParam;

// The request types under which results are reported.
inline constexpr int kSSOTypeTicket = 1;
inline constexpr int kSSOTypeSupport = 2;
inline constexpr int kSSOTypeIdentityService = 3;
inline constexpr int kSSOTypeIdentityProvider = 4;

class CSSOLoginCommon : public std::enable_shared_from_this<CSSOLoginCommon> {
 public:
  CSSOLoginCommon();
  virtual ~CSSOLoginCommon();
  CSSOLoginCommon(const CSSOLoginCommon&) = delete;
  CSSOLoginCommon& operator=(const CSSOLoginCommon&) = delete;

  // --- The browser-dependent half, in this order ---
  // Detaches the running support-query requests.
  virtual void UnInit();
  // Stops the running login: clears the flags; the dialog stays. TRUE.
  virtual BOOL CancelGetTicket();
  // Every 100 ms from the manager's timer: deferred close; else a running login whose window or
  // parent window is gone ends as closed by the user (106, 108 for the identity provider); else
  // the next animation frame.
  virtual void OnIdle();
  virtual HWND GetCurrentHWND();
  // Creates the dialog hidden; false when it cannot be made.
  virtual bool CreateDlg(HWND hParent);
  virtual void DestroyCurrentWindow() = 0;
  virtual bool WaitInitResult(DWORD dwMilliseconds);
  // The page needs the user: shows the dialog.
  virtual void OnCustomerReturn();
  virtual void BrowserNavigate(CStringEx strUrl) = 0;
  // The whole value of the page's form field; S_OK when the page has the field.
  virtual HRESULT GetData(const wchar_t* lpszName, std::wstring& strValue) = 0;
  virtual void ShowSSOLoginWindow() = 0;
  // The whole page title; S_OK on success.
  virtual HRESULT GetTitle(std::wstring& strTitle) = 0;

  // --- Login URLs; each starts a login ---
  // FALSE for a NULL or unusable site URL (nothing is started; the caller reports 101).
  BOOL Browser(HWND hParent, LPCWSTR lpszSiteUrl);
  BOOL BrowserTvoOAuth(HWND hParent, LPCWSTR lpszSiteUrl);
  bool BrowseZJ(HWND hParent, LPCWSTR lpszSiteUrl, LPCWSTR lpszEmail);
  bool BrowseZJOAuth(HWND hParent, LPCWSTR lpszSiteUrl, LPCWSTR lpszEmail);
  // nClientType: 0 Google, 1 Office365, 2 Facebook, any other an empty client type. TRUE.
  BOOL BrowserThirdParty(HWND hParent, int nClientType, LPCWSTR lpszSiteUrl);

  // --- Pages ---
  // The page protocol, run by the dialog after each completed page (frames included) with the
  // address the page came from.
  void OnDocumentCompleteExplorer(LPCWSTR lpszPageUrl);
  // Final-page handlers: TRUE when the page was consumed and the dialog is to close.
  BOOL OnTavroReturn();
  BOOL OnZJReturn();
  BOOL OnThirdPartyLoginReturn();
  // Reads "result" and reports it under type 1; no caller in the module.
  void OnIsSSOReturn();
  // The user closed the dialog: closes it and reports 106 (108 for the identity provider). 0.
  LRESULT Cancel();
  // The dialog's initialisation: ready, animation strip and control. 0.
  LRESULT InitDialog(HWND hDlg);

  // --- Ticket cache ---
  void GetTicketXMLFromReg();
  // TRUE when the cached ticket is valid for the site; it has then been reported (type 3 when bZJ,
  // else 1).
  BOOL GetValidTicket(LPCWSTR lpszSiteUrl, bool bZJ);
  void SaveTicketXMLToReg();
  static void GetCurrentTimeAsGMTTimeStamp(__int64* pOut);
  static void VariantTimeToTimeStamp(const double* pVariantTime, __int64* pOut);
  static void SysTimeToTimeStamp(const SYSTEMTIME* pSystemTime, __int64* pOut);
  static void FileTimeToInt64(const FILETIME* pFileTime, __int64* pOut);
  static void Int64ToFileTime(const __int64* pValue, FILETIME* pOut);

  // --- Support query (support_query.cpp) ---
  // Starts the support query for the site; its reply reaches replyWindow as WM_URLRESPONSE.
  // FALSE for a NULL URL; a query that cannot be started is reported as 101 at once. The query
  // keeps its site apart from the running login's.
  BOOL GetSSOFlag(HWND hReplyWindow, LPCWSTR lpszSiteUrl);
  // The client's connection settings for a query of that site, answered to hReplyWindow. TRUE.
  static BOOL InitConnectCtrl(CRvURLCtrl& ctrl, LPCWSTR lpszServer, LPCWSTR lpszSiteName, HWND hReplyWindow);
  // The reply of the support query (wParam of WM_URLRESPONSE, the record with the receiver's
  // reference, or NULL): reports the result to the query's site and releases the record. 1 when
  // a failure was reported, else 0.
  LRESULT OnURLResponse(WPARAM wParam, CURLParam* pRecord);
  // Detaches the running support query, parked requests included, and clears m_bSSORequesting.
  // TRUE.
  BOOL CancelIsSSORequest();
  // The URL-interface client, shared by the login objects of the manager.
  void SetURLCtrl(std::shared_ptr<CRvURLCtrl> ctrl) { m_URLCtrl = std::move(ctrl); }

  // Ends a running identity-service or identity-provider login, telling its caller that it was
  // closed (106, or 108 for the identity provider); does nothing otherwise. A direct login has no
  // queue to wait in, so a login that displaces it calls this first.
  void EndDirectLogin();

  // Runs here the login that was started in `from` but cannot go on there (its dialog did not
  // start): the same URL, parent and mode. `from` no longer runs it.
  void TakeOverLogin(CSSOLoginCommon& from);

  // The type that results of the current mode go under: 4, 3 or 1.
  int ModeType() const;
  // Whether the running login is the OAuth form of a ticket login.
  bool IsOAuthLogin() const { return m_bOAuthLogin; }

  BOOL m_bRequesting = FALSE;
  BOOL m_bSSORequesting = FALSE;
  BOOL m_bError = FALSE;
  BOOL m_bCloseLater = FALSE;
  DWORD m_dwTicketCount = 0;
  CKXSSOMgr* m_pOwner = nullptr;
  HWND m_hParent = nullptr;
  CStringEx m_strTicketXML;
  CStringEx m_strServer;
  CStringEx m_strSiteName;
  std::shared_ptr<CRvURLCtrl> m_URLCtrl;  // the support query's client; empty: it fails at once
  kx::platform::CImageList m_hImageList;  // belongs to the dialog: freed with its window
  HWND m_hAnimation = nullptr;
  UINT m_nFrame = 0;
  BOOL m_bReady = FALSE;
  LONG m_lHttpErrorCode = 0;
  CStringEx m_strSaveTime;
  bool m_bZJMode = false;
  bool m_bThirdPartyMode = false;
  kx::platform::CHandle m_hInitEvent;

 protected:
  // Reports through the owner.
  void Report(DWORD dwResult, LPCWSTR lpszXml, int nType);
  // The page protocol, its trace lines named by lpszTraceName (the dialog that runs it).
  void RunPageProtocol(LPCWSTR lpszPageUrl, const char* lpszTraceName);

 private:
  // Shared start of every login: mode, flags, navigation. A direct login that this one displaces
  // is told that it was closed.
  void StartLogin(HWND hParent, const CStringEx& strUrl, const CStringEx& strLoginHost, bool bZJ,
                  bool bThirdParty, bool bOAuth);
  // A kept dialog was made for an earlier request's parent window: each login gives it to its own
  // parent's top-level window (none for NULL), so that closing the earlier window leaves this
  // login's dialog in place.
  void OwnDialogBy(HWND hParent);
  // Closes the dialog and tells a login that still waited that it was closed. bParentGone: its
  // parent window went, which ends a ticket login only for the requests that were made with a
  // window that is gone; the site's other requests wait for a login of their own.
  void EndAsClosed(bool bParentGone);
  // Splits and checks the site URL into m_strServer and m_strSiteName; false when it is unusable.
  bool TakeSiteUrl(LPCWSTR lpszSiteUrl);
  // Whether the page came over HTTPS from the login host or a further trusted host.
  bool IsTrustedPage(LPCWSTR lpszPageUrl) const;
  // The steps that the three final-page handlers share; nType is the handler's type.
  BOOL CaptureTicket(int nType, const wchar_t* const* fields, size_t fieldCount, bool bSave,
                     bool bSiteFullUrl);

  CStringEx m_strLoginHost;  // the host the running login's URL was built for
  CStringEx m_strLoginUrl;   // the running login's URL
  // The site of the running support query, which its answer goes to.
  CStringEx m_strSSOServer;
  CStringEx m_strSSOSiteName;
  bool m_bOAuthLogin = false;
  unsigned m_nLoginSerial = 0;  // counts started logins, so a login started inside a report wins
};
