// CKXSSOMgr: the process-wide object behind the exports. It queues the host's ticket and support
// requests, drives them from the 100 ms timer of a hidden window, and hands every result to the
// callback objects of the requests that it belongs to.
//
// User-interface thread only. Callbacks run inside OnNavigator and SSOCancel and may call any
// export: the answered records are out of the queue before the first callback, a record not yet
// called back can still be cancelled, and every callback gets its own copy of the texts.
#pragma once

#include <windows.h>

#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "kxsso/kxsso.h"
#include "platform/message_window.h"
#include "signin/login/sso_login_wrapper.h"
#include "signin/manager/sso_request_item.h"
#include "siteapi/request/site_messages.h"

class CRvXMLCtrl;

class CKXSSOMgr : public kx::platform::CMessageWindow {
 public:
  CKXSSOMgr();
  ~CKXSSOMgr() override;

  BOOL GetSSOTicket(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL, BOOL bForce, BOOL bUseOAuth,
                    void* lpData);
  BOOL IsSupportSSO(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL, void* lpData);
  BOOL CheckSiteType(ISSOCheckSink* pSink, LPCWSTR lpszSiteUrl);
  void CheckZJTicket(ISSOCheckSink* pSink, HWND hParent, LPCWSTR lpszSiteUrl, LPCWSTR lpszEmail,
                     BOOL bUseOAuth);
  void GetThirdPartyOAuthToken(IThirdPartyTokenSink* pSink, HWND hParent, int nClientType,
                               LPCWSTR lpszSiteUrl);
  BOOL SSOCancel(ISSOTicketSink* pSink, int nType);
  void SSOUnit();
  void UnInit();

  BOOL Create(HWND hParent);
  BOOL CreateBrowserDlg(HWND hParent, bool bForceIE);
  SSORequestItem* AddOneRequest(ISSOTicketSink* pSink, void* lpData, HWND hParent, LPCWSTR lpszSiteURL,
                                int nType, BOOL bForce, BOOL bUseOAuth);
  BOOL IsRequestExist(ISSOTicketSink* pSink, LPCWSTR lpszSiteURL, int nType);

  // Results of type 1 and 2 go to the queued requests of the site (host and site name) that they
  // belong to; a success goes to a request that asked for OAuth only when bOAuth is set. Type 3
  // and 4 go to the kept sinks. Requests of other sites stay queued.
  void OnNavigator(DWORD dwResult, LPCWSTR xml, int nType, LPCWSTR lpszServer, LPCWSTR lpszSiteName,
                   bool bOAuth);
  // The same for a result that carries no site: it goes to the head record's site.
  void OnNavigator(DWORD dwResult, LPCWSTR xml, int nType);
  // A ticket login of the site whose parent window went: the site's requests whose window is gone
  // are answered as closed (106); the others stay queued and get a login of their own.
  void OnTicketParentGone(LPCWSTR lpszServer, LPCWSTR lpszSiteName);
  BOOL CancelGetTicket(ISSOTicketSink* pSink);
  BOOL CancelIsSSORequest(ISSOTicketSink* pSink);

  void OnTimer();
  // The support query's reply: handed to the login object. 0.
  LRESULT OnURLResponse(WPARAM wParam, LPARAM lParam);
  // The site-type query's reply (sso_mgr_site_queries.cpp). 0.
  LRESULT OnXMLResponse(WPARAM wParam, LPARAM lParam);

  size_t QueuedCount(int nType) const;
  std::shared_ptr<CSSOLoginWrapper> LoginWrapper() const { return m_spLoginWrapper; }

  using Queue = std::list<std::unique_ptr<SSORequestItem>>;
  Queue m_arrTicketRequests;
  Queue m_arrSSORequests;
  std::shared_ptr<CRvXMLCtrl> m_XMLCtrl;  // the site-type query's client
  BOOL m_bSiteTypeRunning = FALSE;
  ISSOCheckSink* m_pCheckSink = nullptr;     // the identity-service login's
  ISSOCheckSink* m_pSiteTypeSink = nullptr;  // the running site-type query's
  IThirdPartyTokenSink* m_pThirdPartySink = nullptr;
  std::shared_ptr<CSSOLoginWrapper> m_spLoginWrapper;

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  Queue& QueueOf(int nType) { return nType == kSSOTypeSupport ? m_arrSSORequests : m_arrTicketRequests; }
  // Makes the window when there is none, then lets the login wrapper pick the site's browser
  // kind. False when the window or its timer cannot be made: nothing would drive a request, so
  // the caller answers it at once; the next call tries again.
  bool EnsureWindowAndBrowser(LPCWSTR lpszSiteUrl);
  // Destroys the window; on its own thread OnDestroy sees it go.
  void EndWindow();
  // Takes the head record out and calls it back with dwResult and no text.
  void FailHead(int nType, DWORD dwResult);
  // Takes the records of that type for which take() holds out of their queue, in queue order.
  Queue TakeRequests(int nType, const std::function<bool(const SSORequestItem&)>& take);
  // Whether the request was made with a parent window that is gone.
  static bool ParentGone(const SSORequestItem& item) {
    return item.m_hParent != nullptr && !::IsWindow(item.m_hParent);
  }
  void Deliver(Queue batch, DWORD dwResult, LPCWSTR xml, int nType);
  void CallBack(const SSORequestItem& item, DWORD dwResult, LPCWSTR xml);
  // Cancels the records of pSink in the queue and in the batches being called back.
  BOOL CancelRecords(ISSOTicketSink* pSink, int nType);
  void TickTicketQueue(const std::shared_ptr<CSSOLoginCommon>& login);

  // A KXCheckZJTicket or KXGetThirdPartyOAuthToken call under way whose login has not started and
  // which has not answered yet. Its own steps may call back into the host (the displaced login's
  // answer) or pump messages (the dialog's start); a direct-login call made meanwhile is the later
  // call and displaces it, answering it at once, and KXSSOUnit ends it without an answer.
  struct CPendingDirect {
    ISSOCheckSink* pCheckSink = nullptr;              // set for KXCheckZJTicket
    IThirdPartyTokenSink* pThirdPartySink = nullptr;  // set for KXGetThirdPartyOAuthToken
    bool bDisplaced = false;                          // set once the call must do nothing more
  };
  // Keeps m_pPendingDirect pointing at the call while it lives.
  class CPendingScope {
   public:
    CPendingScope(CKXSSOMgr& manager, CPendingDirect& call) : m_manager(manager), m_call(call) {
      m_manager.m_pPendingDirect = &m_call;
    }
    ~CPendingScope() { Leave(); }
    CPendingScope(const CPendingScope&) = delete;
    CPendingScope& operator=(const CPendingScope&) = delete;
    // The call answers or starts its login from now on: no later call displaces it as pending.
    void Leave() {
      if (m_manager.m_pPendingDirect == &m_call) m_manager.m_pPendingDirect = nullptr;
    }

   private:
    CKXSSOMgr& m_manager;
    CPendingDirect& m_call;
  };
  // Answers the pending direct-login call as displaced (106 or 108) and ends it.
  void DisplacePendingDirect();

  std::vector<Queue*> m_deliveries;  // batches being called back, innermost last
  CPendingDirect* m_pPendingDirect = nullptr;
};
