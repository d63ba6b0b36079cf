// CRvURLCtrl: the client of the site's URL interface. It runs each request through an
// asynchronous CHttpGet, parses the reply on the request's worker thread into its CURLParam, and
// posts WM_URLRESPONSE to the window that asked. While an OAuth token has to be obtained first, it
// parks requests and sends them when the refresh result arrives; a reply that says the token of
// the signed-in site expired is refreshed and sent again once.
//
// WM_URLRESPONSE: wParam MAKELONG(outcome, URL type); lParam the CURLParam with one reference for
// the receiver, who calls Release on it, or 0 when the request could not be started. The support
// query (URL type 13) carries the reply in m_strResponse and the HTTP status, or the internet
// error of a failed send, in m_nStatus; its outcome is 1 after a reply that parsed as a result.
//
// Threads: construct, use and destroy it on the user-interface thread, whose message loop must run;
// only the reply parsing runs on the workers. Destroying it drops every running and parked request
// without a message.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "foundation/window/my_timer.h"
#include "network/browser/open_url.h"
#include "network/http/http_get.h"
#include "siteapi/request/http_get_mgr.h"
#include "siteapi/request/oauth_helper.h"
#include "siteapi/request/parked_requests.h"
#include "siteapi/request/url_param.h"
#include "siteapi/url/url_catalog.h"

class CXML;

class CRvURLCtrl : public IHttpGetSink,
                   public CHttpGetMgr,
                   public CMyTimer<CRvURLCtrl>,
                   public CRvCtrlOAuthHelper {
 public:
  CRvURLCtrl();
  ~CRvURLCtrl() override;

  // The single-sign-on support query for the site in m_strServer and m_strSiteName, answered to
  // m_hParent with URL type 13. TRUE when it was sent or parked for a token.
  BOOL GetSSOFlag();
  // Drops every running and every parked request; no message follows for them. The client stays
  // usable.
  void CancelAllHttpGet();

  // The send step of a query: GET without a body, form POST with one. lpszBody and lpszHeaders may
  // be NULL. With OAuth in use the request may be parked until a token is there (TRUE). When it
  // cannot be started, WM_URLRESPONSE (nType, 0) with lParam 0 goes to hWnd, the record is
  // released and the result is FALSE. FALSE without anything else for a NULL URL or record.
  BOOL AddOneHttpGet(UINT nType, LPCWSTR lpszUrl, HWND hWnd, CURLParam* pRecord, LPCWSTR lpszBody,
                     LPCWSTR lpszHeaders);
  // The send step of the login-ticket envelope; a non-NULL pGet is registered instead of a new
  // request. Failures as above, with the record's URL type.
  BOOL AddOneHttpGet(IHttpGet* pGet, HWND hWnd, UINT nType, CURLParam* pRecord);
  // Parks a record with its creation reference.
  void AddToURLParamsVec(CURLParam* pRecord);
  // Server, site name and user id are set; copies the server into m_strHost.
  BOOL IsSiteInfoValid();
  // The login-ticket envelope.
  BOOL _PackRequest(std::wstring& strBody, CURLParam* pRecord);

  // The browser step after a reply, by URL type: the login URL with the page to show, opened in
  // the browser; for URL type 101 the join of JoinMeetingByMK. The open's result.
  BOOL ExecuteBrowser(CURLParam* pRecord);
  // The site's login page for the record's login ticket, to which the page to show is appended
  // escaped; empty when the reply gave no ticket. FALSE without a record or site information.
  BOOL GetLoginURL(std::wstring& strUrl, CURLParam* pRecord);
  // The login URL with the browser join page of the record's meeting.
  BOOL GetJoinURL(CURLParam* pRecord, std::wstring& strUrl);
  // A login-ticket request for joining the record's meeting (URL type 1); FALSE when one runs.
  BOOL JoinMeetingByMK(CURLParam* pRecord);
  // The "BI" value: "101%" and the build number, form-encoded.
  static std::wstring GetBrowserInfoParam();
  // The form encoding of the text in place; when it fails, its segment escape is appended.
  static void EncodeParam(std::wstring& strText);
  // Appends the segment escape of the text; NULL appends nothing.
  static void AppendEscaped(std::wstring& strOut, LPCWSTR lpszText);
  // The user's "EnforcePostFlag" is 1: the browser join page carries no meeting password.
  static BOOL IsEnforcePost();

  // A request object with a login-ticket record is running.
  BOOL HasLoginTicketRequest() const;
  // Stops the browser opener's timer; whether there is an opener.
  BOOL KillTimerOpenUrl();

  // --- The request catalogue (url_catalog_*.cpp). Each builder answers to m_hParent unless it
  // takes a window; TRUE when the request was sent or parked for a token. Values given "as is"
  // go out unchanged unless they hold a character that would end or add a parameter.
  BOOL GetSiteName(LPCWSTR lpszSiteSvr);
  // Empties ticket before it returns.
  BOOL DisplayAllComputersByRX(std::wstring& ticket);
  BOOL EndMeeting(LPCWSTR lpszMeetingKey);
  BOOL GetJID();
  BOOL GetQLLogin(HWND hParent, LPCWSTR lpszSvrName, LPCWSTR lpszSiteName, LPCWSTR userId,
                  LPCWSTR clientVersion);
  BOOL GetKXFeatureConfig(HWND hParent, LPCWSTR lpszSvrName, LPCWSTR lpszSiteName, LPCWSTR clientVersion,
                          int nLanguage);
  // hvnId, mtid and meetingUUID may be NULL; the last one given names the meeting.
  BOOL GetKXJoinToken(LPCWSTR lpszSvrUrl, LPCWSTR siteUrl, LPCWSTR displayName, LPCWSTR email, LPCWSTR locale,
                      LPCWSTR meetingKey, LPCWSTR hvnId, LPCWSTR mtid, LPCWSTR meetingUUID);
  BOOL GetKXVersionFile(HWND hParent, LPCWSTR lpszVersionUrl);
  BOOL GetScheduledParam(LPCWSTR lpszMeetingKey, LPCWSTR lpszEmail, LPCWSTR lpszName, LPCWSTR lpszMeetingPSW,
                         DWORD dwMHAtteID, LPCWSTR lpszCallbackNumber, BOOL bUseIE, BOOL bTicket);
  BOOL GetSessionTicket(LPCWSTR userName, LPCWSTR password);
  BOOL InviteBySMS(LPCWSTR lpszURL);
  BOOL SNJoin(LPCWSTR lpszMK, LPCWSTR lpszEmail, LPCWSTR lpszName, LPCWSTR lpszMeetingPSW, DWORD dwMHAtteID,
              LPCWSTR lpszCallbackNumber, BOOL bUseIE, BOOL bTicket);
  BOOL SNJoin(LPCWSTR lpszMTID, LPCWSTR lpszEmail, LPCWSTR lpszName, LPCWSTR lpszMeetingPSW,
              LPCWSTR correlationId, BOOL bScheduled);
  BOOL SNJoin(LPCWSTR lpszRoomID, LPCWSTR lpszEmail, LPCWSTR lpszName, LPCWSTR correlationId,
              BOOL bScheduled);
  // A guest join of a room of the site at siteUrl ("https://server/site").
  BOOL SNJoin(LPCWSTR siteUrl, LPCWSTR displayName, LPCWSTR lpszRoomID, LPCWSTR lpszEmail,
              LPCWSTR correlationId);
  // The join of a meeting of another site, described by paramsXml (Tavro_KX/Func_Params).
  BOOL SNJoinOtherSite(LPCWSTR paramsXml, int nStart);
  BOOL KXStart(DWORD dwUserID, DWORD dwIT, LPCWSTR lpszOS, LPCWSTR correlationId,
               const MeetingOptions* pOptions, LPCWSTR lpszCallbackNumber);
  // URL type 106.
  BOOL KXStartScheduled(LPCWSTR lpszMeetingKey, DWORD dwUserID, DWORD dwIT, LPCWSTR lpszOS,
                        LPCWSTR lpszCallbackNumber, DWORD dwMHAtteID, LPCWSTR correlationId);
  // URL type 8, without a correlation id.
  BOOL KXStartScheduled(LPCWSTR lpszMeetingKey, DWORD dwUserID, DWORD dwIT, LPCWSTR lpszOS,
                        LPCWSTR lpszCallbackNumber, DWORD dwMHAtteID);
  BOOL KXPrepareHVN(DWORD dwUserID, DWORD dwIT, LPCWSTR lpszOS, LPCWSTR correlationId,
                    LPCWSTR lpszCallbackNumber);
  BOOL WarmUpAndDownload(LPCWSTR languageId);
  BOOL WarmUpAndDownloadForSite(LPCWSTR siteUrl, LPCWSTR languageId);

  // Login-ticket requests; FALSE at once while one runs.
  BOOL SNStart(int nMK);
  BOOL SNJoin(LPCWSTR lpszMK, LPCWSTR lpszEmail, LPCWSTR lpszName, DWORD dwMHAtteID,
              LPCWSTR lpszCallbackNumber, BOOL bUseIE);
  BOOL SNSchedule(int nService);
  BOOL SNStartSchedule();
  BOOL GetTicket();
  BOOL SNDoUrl(LPCWSTR lpszUrl);
  BOOL GotoCreateAudioAccount(int nService);
  BOOL GetTKinSSO();
  BOOL GotoMyTavroDailyMeeting();
  // Opens the browser join page at once, without a ticket; sends nothing.
  BOOL SNJoinByURL(LPCWSTR lpszMK, LPCWSTR lpszEmail, LPCWSTR lpszName, LPCWSTR lpszMeetingPSW,
                   DWORD dwMHAtteID);

  // URL and body of the join-ticket query and of the join query for the record.
  BOOL GetJoinMeetingTicketURL(CURLParam* pRecord, std::wstring& strUrl, std::wstring& strBody);
  BOOL GetJoinMeetingURL(CURLParam* pRecord, std::wstring& strUrl, std::wstring& strBody);
  // A login-ticket request for joining the record's room (URL type 1); FALSE when one runs.
  BOOL JoinMeetingByRoomID(CURLParam* pRecord);
  // The system's own processor is 64-bit.
  static BOOL IsNativeX64();
  static std::wstring ByteToHex(int n);
  static int HexToInt(LPCWSTR lpszText);
  static int RandomByte();

  // The reply parser, on the worker: 1 or 0; writes only into the record.
  int _ParseResp(const std::wstring& strReply, CURLParam* pRecord);
  int GetResult(CXML& xml, CURLParam* pRecord);
  void GetSubError(CXML& xml, CURLParam* pRecord);

  // IHttpGetSink
  void DoParse(LPCWSTR lpszReply, void* pParam) override;
  void OnOpened(IHttpGet* pGet, LPCWSTR lpszReply) override;
  // Completes a request with its result message and releases the creation reference.
  void OnOpen(CURLParam* pRecord, LPCWSTR lpszReply);

  // CRvCtrlOAuthHelper
  void OnGetOAuthToken(long hr) override;
  // CMyTimer: the watch of timer 1001, which ends no request (each one ends through its reply or
  // the request object's own time limit).
  void OnTimer(UINT message, WPARAM timerId, LPARAM param, BOOL& handled) override;

  // Set by a builder after a successful send; nothing lowers it.
  int m_nTimeOutBudget = 0;
  int m_nUsingPacketType = 16;
  // The site URL and user id that the login request keeps for the default-settings hand-over.
  std::wstring m_strDefaultSiteUrl;
  std::wstring m_strDefaultUserId;

 private:
  void HandOverDefaultSettings(const std::wstring& strReply) const;
  static std::wstring Encoded(const std::wstring& strText);
  // "https://<server>/<site name>/" and the page.
  std::wstring SitePage(const wchar_t* lpszPage) const;
  // A new browser opener of the client's window shows the URL.
  BOOL OpenInBrowser(const std::wstring& strUrl, BOOL bUseIE);
  // Sends a login-ticket record unless one runs (then it is released); arms the timer.
  BOOL SendLoginTicketRequest(CURLParam* pRecord);
  void StopWatchTimer();
  // A new record of the row's types with its creation reference; NULL when out of memory.
  static CURLParam* NewQueryRecord(const kx::siteapi::CUrlQueryRow& row);
  // Sends the record as the row says and arms the watch; the send step's result.
  BOOL SendQuery(const kx::siteapi::CUrlQueryRow& row, CURLParam* pRecord, const std::wstring& strUrl,
                 const std::wstring& strBody, LPCWSTR lpszHeaders = nullptr, HWND hWnd = nullptr);
  // Both forms of KXStartScheduled, reporting the row's URL type.
  BOOL StartScheduled(const kx::siteapi::CUrlQueryRow& row, LPCWSTR lpszMeetingKey, DWORD dwUserID,
                      DWORD dwIT, LPCWSTR lpszOS, LPCWSTR lpszCallbackNumber, DWORD dwMHAtteID,
                      LPCWSTR correlationId);
  // Sends a filled join record: the join-ticket page when bTicket is set, else the join page.
  BOOL SendJoinQuery(const kx::siteapi::CUrlQueryRow& row, CURLParam* pRecord, BOOL bTicket);
  // A login-ticket request of the row, filled by fnFill.
  template <class F>
  BOOL LoginTicketQuery(const kx::siteapi::CLoginTicketRow& row, F&& fnFill);

  std::unique_ptr<COpenUrl> m_pOpenUrl;
  CParkedRequests<CURLParam> m_vecURLParams;
};
