// CRvXMLCtrl: the client of the site's XML interface. It builds an envelope for a request type,
// posts it to the site's XML service, parses the reply on the request's worker thread and posts
// WM_XMLRESPONSE to the window that asked. While an OAuth token must be obtained first, it parks
// requests and sends them when the refresh result arrives; a reply that says the token expired is
// refreshed and sent again once. The site-type query (type 32) needs no user and carries no token.
//
// WM_XMLRESPONSE: wParam MAKELONG(result, request type); the result is 1 after a "SUCCESS" reply.
// lParam for type 32: a copy of the reply text (new[], NUL-terminated), which the receiver frees
// with delete[]; 0 when the request could not be started. For the record types (GetPostParam) the
// CXMLParam with one reference for the receiver; for other types 0.
//
// Threads: construct, use and destroy it on the user-interface thread, whose message loop must run;
// only the reply parsing runs on the workers. Destroying it drops every running and parked request
// without a message.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "network/http/http_get.h"
#include "siteapi/request/http_get_mgr.h"
#include "siteapi/request/oauth_helper.h"
#include "siteapi/request/parked_requests.h"
#include "siteapi/request/xml_param.h"
#include "siteapi/xml/meeting_info.h"

class CXML;

class CRvXMLCtrl : public IHttpGetSink, public CHttpGetMgr, public CRvCtrlOAuthHelper {
 public:
  static constexpr UINT kUserQuery = 10;
  // Two meeting lists in one reply, which the request object folds into one before the parse.
  static constexpr UINT kMeetingSummary = 20;
  static constexpr UINT kSiteTypeQuery = 32;
  static constexpr UINT kSessionInfoLookup = 38;

  CRvXMLCtrl();
  ~CRvXMLCtrl() override;

  // The site-type query for the server and site name stored beforehand; a running one of the same
  // window is dropped first. TRUE when it was started; FALSE without a message when the site
  // information is incomplete.
  BOOL CheckSiteType(HWND hParent);
  // Sends a record of its own type after the site-information test; one reference is added.
  BOOL AddRequest(HWND hParent, CXMLParam* pRecord);

  // The user query (type 10) about lpszNames (NULL or empty: the own user id), after the
  // site-information test; lpszText2 is kept in the record. The receiver gets the record.
  BOOL CheckUser(HWND hParent, LPCWSTR lpszNames, LPCWSTR lpszText2);
  // The user query about strTavroId, without the site-information test.
  BOOL CheckUser(HWND hParent, const std::wstring& strTavroId);
  // The session lookup by meeting key (type 38) at the global lookup service; it needs no user
  // and carries no token. Empties the meeting list first.
  BOOL GetSessionInfoLKS(HWND hParent, LPCWSTR lpszMeetKey);

  // --- The request catalogue. Each builder sends one request type to hParent, dropping a running
  // request of the same window and type first; FALSE when no record could be made or, for those
  // that test it, the site information is incomplete. Those that read meetings empty the list.

  // Types 0 (one query) and 33 (bTwoQueries): the own meetings from pFrom to pTo. A NULL
  // manager window becomes hParent.
  BOOL LoadMeets(HWND hParent, const SYSTEMTIME* pFrom, const SYSTEMTIME* pTo, int n, BOOL bTwoQueries);
  // Type 6: attendees (addresses separated by ";") of a meeting.
  BOOL AddMeetingAttendee(HWND hParent, LPCWSTR lpszEmails, LPCWSTR lpszMeetingKey);
  // Type 8: the site's settings, at lpszHost when given (then without the site test).
  BOOL GetSiteInfo(HWND hParent, LPCWSTR lpszHost);
  // Type 11: the own user's fields that are not NULL.
  BOOL SetUserInfo(HWND hParent, LPCWSTR lpszPassword, LPCWSTR lpszFirstName, LPCWSTR lpszLastName,
                   LPCWSTR lpszEmail, LPCWSTR lpszPhone, LPCWSTR lpszMobilePhone, LPCWSTR lpszPager);
  // Type 14: a host's sessions (by id or e-mail address), in progress or not.
  BOOL LoadSNSessions(HWND hParent, LPCWSTR lpszHName, LPCWSTR lpszEmail, BOOL bInprogress);
  // Type 15: a host's snaplet settings.
  BOOL GetSnapletSettings(HWND hParent, LPCWSTR lpszUserId);
  // Type 19: a meeting by key.
  BOOL GetMeetByMeetingKey(HWND hParent, LPCWSTR lpszMeetKey);
  // Type 20: invited meetings (nState 0 not started, 1 in progress, else both) and those the
  // user hosts in progress.
  BOOL LoadMeetsSummary(HWND hParent, const SYSTEMTIME* pFrom, const SYSTEMTIME* pTo, int nState);
  // Type 22: the snaplet settings with three options that the reply may clear.
  BOOL GetSnapletSettingsEx(HWND hParent, int nIT, int nOption1, int nOption2, LPCWSTR lpszUserId);
  // Types 23 and 26: the site, the user and meeting type 16 in one envelope.
  BOOL GetAudioMeeting(HWND hParent, LPCWSTR lpszNames, LPCWSTR lpszText2, LPCWSTR lpszText3);
  BOOL GetKXInstallConfig(HWND hParent, LPCWSTR lpszNames, LPCWSTR lpszText2, LPCWSTR lpszText3);
  // Type 28: a user and the user's card in a picture size.
  BOOL GuestGetUser(HWND hParent, const std::wstring& strTavroId, const std::wstring& strSize);
  // Type 30: a meeting by key.
  BOOL GetSessionInfo(HWND hParent, LPCWSTR lpszMeetKey);
  // Type 31: a user, the snaplet settings and a login ticket.
  BOOL GetUserAndTicket(HWND hParent, LPCWSTR lpszUserId);
  // Type 34: one meeting by key into the list.
  BOOL SearchMeetByKey(HWND hParent, LPCWSTR lpszMeetKey);
  // Type 35: the meetings of a host by e-mail address, between two "MM/DD/YYYY HH:MM:SS" texts.
  BOOL SearchMeetByEmail(HWND hParent, const std::wstring& strJoinEmailAddress, LPCWSTR lpszFrom,
                         LPCWSTR lpszTo);
  // Type 37: a meeting's join page, which the reply opens in the browser when it is a web link.
  BOOL GetJoinUrlByMeetingKey(HWND hParent, LPCWSTR lpszMeetKey);

  // The user query as a synchronous exchange on the calling thread: the record with its result,
  // which the caller releases; NULL when the site information is incomplete or no record could
  // be made. Blocks the thread until the site answers.
  CXMLParam* CheckUserSync(LPCWSTR lpszNames, LPCWSTR lpszText2);
  // Posts the record's envelope to the XML service and parses the reply into it, holding the
  // parse lock throughout; the parse result, FALSE when the request could not be opened or sent.
  // The record's m_strRequestUrl names the service.
  BOOL DoXMLExchange(CXMLParam* pRecord);

  // The first meeting of the list with that session key (case-sensitive); NULL when none. It
  // waits for a reply parser that is filling the list. The meeting lives until the list is
  // emptied (Clear, or the next request that reads meetings).
  MeetingInfo* GetMeetingInfo(const wchar_t* lpszMeetKey);
  // The meetings that the list parsers read. Changed only under the parse lock: read it directly
  // only while no request that reads meetings is running, else through GetMeetingInfo.
  std::vector<std::unique_ptr<MeetingInfo>> m_arrMeets;
  // The send step of every request type. When the request cannot be started, WM_XMLRESPONSE with
  // result 0 goes to hParent, the record is released and the result is FALSE.
  BOOL AddOneHttpGet(HWND hParent, UINT nType, CXMLParam* pRecord);
  void AddToVecXMLParams(CXMLParam* pRecord);
  BOOL _PackRequest(std::wstring& strBody, CXMLParam* pRecord);

  // Requests are running.
  BOOL IsBusy() const;
  // Drops a running request of that window and type without a message.
  void CancelSameRequest(HWND hParent, UINT nType);
  // Drops every running and every parked request without a message; the client stays usable.
  void CancelAllHttpGet();
  // Empties the meeting list, then CancelAllHttpGet.
  void Clear();

  BOOL IsSiteInfoValid();
  // The host program's "TRACE_ENABLE_<NAME>" under "Software\Tavro\Config\" is not 0: requests
  // and replies are dumped, secrets masked, as "req.xml" and "resp.xml".
  static BOOL IsXMLDumpEnabled();
  // lParam of the result message: the record with one more reference for the record types, else 0.
  static LPARAM GetPostParam(CXMLParam* pRecord);

  // The service's address for the record: the lookup service for type 38, else the XML service on
  // the record's own host when it names one, else on m_strHost.
  std::wstring ServiceUrl(const CXMLParam& record) const;
  // The record goes to the client's own server (it names no other host), so it may carry the
  // session ticket and the access token.
  bool GoesToOwnServer(const CXMLParam& record) const;

  // The reply parser, on the worker: the record's result.
  int _ParseResp(const std::wstring& strReply, CXMLParam* pRecord);
  int CheckResult(CXML& xml, CXMLParam* pRecord, int nType);
  // The type's own reply fields, after a result check that left the result non-zero; strReply is
  // the reply as it came.
  void ParseTypeReply(const CXML& xml, const std::wstring& strReply, CXMLParam& record, int nType);
  // The user reply's fields (types 10, 26 and 31).
  void ParseUser(const CXML& xml, CXMLParam& record);

  // IHttpGetSink
  void DoParse(LPCWSTR lpszReply, void* pParam) override;
  void OnOpened(IHttpGet* pGet, LPCWSTR lpszReply) override;
  // Posts the result message and releases the creation reference.
  void Notify(CXMLParam* pRecord, LPCWSTR lpszReply);

  // CRvCtrlOAuthHelper
  void OnGetOAuthToken(long hr) override;

 private:
  // Makes a record of the type with its creation reference; NULL when memory runs out.
  static CXMLParam* NewRecord(UINT nType);
  // Drops a running request of the window and type, then sends the record.
  BOOL Send(HWND hParent, UINT nType, CXMLParam* pRecord);
  // The catalogue's builders: the site test when asked, a new record of the type filled by
  // fnFill, the meeting list emptied when asked, then Send.
  BOOL Build(HWND hParent, UINT nType, bool bSiteTest, bool bClearsMeetings,
             const std::function<void(CXMLParam&)>& fnFill);
  // Empties the meeting list under the parse lock.
  void ClearMeetings();

  CParkedRequests<CXMLParam> m_vecXMLParam;
};
