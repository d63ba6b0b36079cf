// The request catalogue's join queries: the join ticket, the join forms by meeting key, MTID and
// room, the join of another site's meeting and the join token. User-interface thread.
#include <windows.h>

#include <cwchar>
#include <new>
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "network/oauth/token_manager.h"
#include "siteapi/url/query_value.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/url/url_catalog.h"
#include "siteapi/url/url_types.h"

using namespace kx::siteapi;

namespace {

// The end of every join form after the identifier and the sign-in part.
constexpr wchar_t kJoinOptions[] = L"&OS=vista&IT=2&SST=1&SF=1&isUTF8=1&SCF=1";
constexpr wchar_t kJoinTokenHeaders[] =
    L"Content-Type:application/json\r\nContent-Language:UTF-8\r\naccept:application/json\r\n";
constexpr wchar_t kFuncParams[] = L"Tavro_KX/Func_Params/";

std::wstring Text(LPCWSTR lpsz) { return lpsz ? lpsz : L""; }

// The fields that every join by meeting key sets.
void FillJoinFields(CURLParam& record, LPCWSTR lpszMeetingKey, LPCWSTR lpszEmail, LPCWSTR lpszName,
                    LPCWSTR lpszMeetingPSW, DWORD dwMHAtteID, LPCWSTR lpszCallbackNumber, BOOL bUseIE) {
  record.m_strMeetingKey = Text(lpszMeetingKey);
  record.m_strEmail = Text(lpszEmail);
  record.m_strName = Text(lpszName);
  record.m_strMeetingPassword = Text(lpszMeetingPSW);
  record.m_nMHAtteID = dwMHAtteID;
  record.m_strCallbackNumber = Text(lpszCallbackNumber);
  record.m_bUseIE = bUseIE;
}

// A JSON string's content: quotes, backslashes and control characters escaped.
std::wstring JsonEscaped(const std::wstring& text) {
  std::wstring out;
  for (const wchar_t ch : text) {
    if (ch == L'"' || ch == L'\\') {
      out += L'\\';
      out += ch;
    } else if (ch < 0x20) {
      wchar_t escaped[8] = {};
      std::swprintf(escaped, 8, L"\\u%04x", static_cast<unsigned>(ch));
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out;
}

std::wstring ReadParam(const CXML& xml, const wchar_t* name) {
  std::wstring value;
  xml.SelectNodeValue((std::wstring(kFuncParams) + name).c_str(), value);
  return value;
}

}  // namespace

BOOL CRvURLCtrl::GetJoinMeetingTicketURL(CURLParam* pRecord, std::wstring& strUrl, std::wstring& strBody) {
  KX_SCOPE("CRvURLCtrl::GetJoinMeetingTicketURL");
  if (!pRecord) return FALSE;
  strUrl = SitePage(L"surl.php");
  strBody = L"AT=JoinMeetingTicket&QID=" + Encoded(m_strUserId) + L"&MK=" +
            EscapeQueryValue(pRecord->m_strMeetingKey);
  if (!pRecord->m_strMeetingPassword.empty()) strBody += L"&MPW=" + Encoded(pRecord->m_strMeetingPassword);
  strBody += L"&SK=" + Encoded(m_strSessionTicket);
  return TRUE;
}

BOOL CRvURLCtrl::GetJoinMeetingURL(CURLParam* pRecord, std::wstring& strUrl, std::wstring& strBody) {
  KX_SCOPE("CRvURLCtrl::GetJoinMeetingURL");
  if (!pRecord) return FALSE;
  strUrl = SitePage(L"nobrowser.php?");
  std::wstring strId;
  if (!pRecord->m_strMeetingKey.empty()) {
    strId = L"&MK=" + EscapeQueryValue(pRecord->m_strMeetingKey);
  } else if (!pRecord->m_strRoomID.empty()) {
    strId = L"&ROOMID=" + Encoded(pRecord->m_strRoomID);
  } else if (!pRecord->m_strMTID.empty()) {
    strId = L"&MTID=" + EscapeQueryValue(pRecord->m_strMTID);
  }
  strBody.clear();
  if (!strId.empty()) {
    strBody = L"AT=JM&QUN=" + Encoded(m_strUserId) + strId + L"&SK=" + Encoded(m_strSessionTicket) + L"&EM=" +
              Encoded(pRecord->m_strEmail) + kJoinOptions + L"&correlationId=" +
              EscapeQueryValue(pRecord->m_strCorrelationId) + L"&BI=" + GetBrowserInfoParam();
  }
  if (!pRecord->m_strMeetingPassword.empty()) strBody += L"&PPW=" + Encoded(pRecord->m_strMeetingPassword);
  return TRUE;
}

BOOL CRvURLCtrl::GetScheduledParam(LPCWSTR lpszMeetingKey, LPCWSTR lpszEmail, LPCWSTR lpszName,
                                   LPCWSTR lpszMeetingPSW, DWORD dwMHAtteID, LPCWSTR lpszCallbackNumber,
                                   BOOL bUseIE, BOOL bTicket) {
  const CUrlQueryRow& row = bTicket ? url_query::kScheduledTicket : url_query::kScheduledJoin;
  KX_SCOPE(row.m_pszName, KX_NAMED("lpszMeetingKey", Text(lpszMeetingKey)),
           KX_NAMED("lpszEmail", Text(lpszEmail)), KX_NAMED("lpszName", Text(lpszName)), KX_VAR(dwMHAtteID),
           KX_VAR(bTicket));
  CURLParam* pRecord = NewQueryRecord(row);
  if (!pRecord) return FALSE;
  FillJoinFields(*pRecord, lpszMeetingKey, lpszEmail, lpszName, lpszMeetingPSW, dwMHAtteID,
                 lpszCallbackNumber, bUseIE);
  pRecord->m_strStartMeetingKey = Text(lpszMeetingKey);
  return SendJoinQuery(row, pRecord, bTicket);
}

BOOL CRvURLCtrl::SNJoin(LPCWSTR lpszMK, LPCWSTR lpszEmail, LPCWSTR lpszName, LPCWSTR lpszMeetingPSW,
                        DWORD dwMHAtteID, LPCWSTR lpszCallbackNumber, BOOL bUseIE, BOOL bTicket) {
  const CUrlQueryRow& row = bTicket ? url_query::kJoinTicket : url_query::kJoin;
  KX_SCOPE(row.m_pszName, KX_NAMED("lpszMK", Text(lpszMK)), KX_NAMED("lpszEmail", Text(lpszEmail)),
           KX_NAMED("lpszName", Text(lpszName)), KX_VAR(dwMHAtteID), KX_VAR(bTicket));
  CURLParam* pRecord = NewQueryRecord(row);
  if (!pRecord) return FALSE;
  FillJoinFields(*pRecord, lpszMK, lpszEmail, lpszName, lpszMeetingPSW, dwMHAtteID, lpszCallbackNumber,
                 bUseIE);
  return SendJoinQuery(row, pRecord, bTicket);
}

BOOL CRvURLCtrl::SendJoinQuery(const CUrlQueryRow& row, CURLParam* pRecord, BOOL bTicket) {
  std::wstring strUrl;
  std::wstring strBody;
  if (bTicket) {
    GetJoinMeetingTicketURL(pRecord, strUrl, strBody);
  } else {
    GetJoinMeetingURL(pRecord, strUrl, strBody);
  }
  return SendQuery(row, pRecord, strUrl, strBody);
}

BOOL CRvURLCtrl::SNJoin(LPCWSTR lpszMTID, LPCWSTR lpszEmail, LPCWSTR lpszName, LPCWSTR lpszMeetingPSW,
                        LPCWSTR correlationId, BOOL bScheduled) {
  const CUrlQueryRow& row = bScheduled ? url_query::kJoinScheduled : url_query::kJoin;
  KX_SCOPE(row.m_pszName, KX_NAMED("lpszMTID", Text(lpszMTID)), KX_NAMED("lpszEmail", Text(lpszEmail)),
           KX_NAMED("lpszName", Text(lpszName)), KX_VAR(bScheduled));
  CURLParam* pRecord = NewQueryRecord(row);
  if (!pRecord) return FALSE;
  pRecord->m_strMTID = Text(lpszMTID);
  pRecord->m_strEmail = Text(lpszEmail);
  pRecord->m_strName = Text(lpszName);
  pRecord->m_strMeetingPassword = Text(lpszMeetingPSW);
  pRecord->m_strCorrelationId = Text(correlationId);
  std::wstring strUrl;
  std::wstring strBody;
  GetJoinMeetingURL(pRecord, strUrl, strBody);
  return SendQuery(row, pRecord, strUrl, strBody);
}

BOOL CRvURLCtrl::SNJoin(LPCWSTR lpszRoomID, LPCWSTR lpszEmail, LPCWSTR lpszName, LPCWSTR correlationId,
                        BOOL bScheduled) {
  const CUrlQueryRow& row = bScheduled ? url_query::kJoinScheduled : url_query::kJoin;
  KX_SCOPE(row.m_pszName, KX_NAMED("lpszRoomID", Text(lpszRoomID)), KX_NAMED("lpszEmail", Text(lpszEmail)),
           KX_NAMED("lpszName", Text(lpszName)), KX_VAR(bScheduled));
  CURLParam* pRecord = NewQueryRecord(row);
  if (!pRecord) return FALSE;
  pRecord->m_strRoomID = Text(lpszRoomID);
  pRecord->m_strEmail = Text(lpszEmail);
  pRecord->m_strName = Text(lpszName);
  pRecord->m_strCorrelationId = Text(correlationId);
  std::wstring strUrl;
  std::wstring strBody;
  GetJoinMeetingURL(pRecord, strUrl, strBody);
  return SendQuery(row, pRecord, strUrl, strBody);
}

BOOL CRvURLCtrl::SNJoin(LPCWSTR siteUrl, LPCWSTR displayName, LPCWSTR lpszRoomID, LPCWSTR lpszEmail,
                        LPCWSTR correlationId) {
  KX_SCOPE(url_query::kJoin.m_pszName, KX_NAMED("siteUrl", Text(siteUrl)),
           KX_NAMED("lpszRoomID", Text(lpszRoomID)), KX_NAMED("lpszEmail", Text(lpszEmail)));
  if (!siteUrl) return FALSE;
  CURLParam* pRecord = NewQueryRecord(url_query::kJoin);
  if (!pRecord) return FALSE;
  pRecord->m_strRoomID = Text(lpszRoomID);
  pRecord->m_strEmail = Text(lpszEmail);
  pRecord->m_strName = Text(displayName);
  pRecord->m_strCorrelationId = Text(correlationId);
  const std::wstring strBody = L"AT=JM&DN=" + Encoded(Text(displayName)) + L"&ROOMID=" +
                               EscapeQueryValue(Text(lpszRoomID)) + L"&EM=" + Encoded(Text(lpszEmail)) +
                               kJoinOptions + L"&correlationId=" + EscapeQueryValue(Text(correlationId)) +
                               L"&BI=" + GetBrowserInfoParam();
  return SendQuery(url_query::kJoin, pRecord, Text(siteUrl) + L"/nobrowser.php?", strBody);
}

BOOL CRvURLCtrl::SNJoinOtherSite(LPCWSTR paramsXml, int nStart) {
  const CUrlQueryRow& row = nStart > 0 ? url_query::kJoinOtherSiteStart : url_query::kJoinOtherSite;
  KX_SCOPE(row.m_pszName, KX_VAR(nStart));
  CXML xml;
  if (!paramsXml || !xml.LoadXML(paramsXml)) return FALSE;
  const std::wstring strSiteUrl = ReadParam(xml, L"SiteUrl");
  std::wstring strSiteName = ReadParam(xml, L"SiteName");
  const std::wstring strUserName = ReadParam(xml, L"UserName");
  const std::wstring strEmail = ReadParam(xml, L"UserEmail");
  KX_TRACE_DETAIL("CRvURLCtrl::SNJoinOtherSite", KX_NAMED("strEmail.length()", strEmail.size()),
                  KX_NAMED("strUserName.length()", strUserName.size()));
  const std::wstring strMeetingKey = ReadParam(xml, L"MeetingKey");
  const std::wstring strRoomId = ReadParam(xml, L"RoomID");
  const std::wstring strPassword = ReadParam(xml, L"MeetingPassword");
  const std::wstring strMtid = ReadParam(xml, L"MTID");
  const std::wstring strCorrelationId = ReadParam(xml, L"CorrelationID");
  const std::wstring strIsStart = ReadParam(xml, L"IsStartMeeting");

  std::wstring strServer;
  std::wstring strSite;
  CEncodeApi::ParseSiteUrl(strSiteUrl, strServer, strSite);
  if (strSiteName.empty()) strSiteName = strSite;

  CURLParam* pRecord = NewQueryRecord(row);
  if (!pRecord) return FALSE;
  // The identifier: the first of MTID, meeting key and room that is there. A room is joined
  // without a password.
  std::wstring strId;
  bool bPassword = !strPassword.empty();
  if (!strMtid.empty()) {
    pRecord->m_strMTID = strMtid;
    strId = L"&MTID=" + EscapeQueryValue(strMtid);
  } else if (!strMeetingKey.empty()) {
    pRecord->m_strStartMeetingKey = strMeetingKey;
    strId = L"&MK=" + EscapeQueryValue(strMeetingKey);
  } else if (!strRoomId.empty()) {
    pRecord->m_strRoomID = strRoomId;
    strId = L"&ROOMID=" + EscapeQueryValue(strRoomId);
    bPassword = false;
  }
  std::wstring strSignedIn;
  std::wstring strGuest;
  if (!strId.empty()) {
    const std::wstring strTail = L"&EM=" + EscapeQueryValue(strEmail) + kJoinOptions +
                                 (bPassword ? L"&PPW=" + EscapeQueryValue(strPassword) : std::wstring()) +
                                 L"&correlationId=" + EscapeQueryValue(strCorrelationId) + L"&BI=" +
                                 GetBrowserInfoParam();
    strSignedIn = L"AT=JM&QUN=" + Encoded(m_strUserId) + strId + L"&SK=" + strTail;
    strGuest = L"AT=JM&DN=" + EscapeQueryValue(strUserName) + strId + strTail;
  }

  const auto pManager = COAuthManager::GetInstance();
  const bool bCanUseZJAccessToken = pManager && pManager->HasZJAccessToken();
  KX_TRACE_DETAIL("CRvURLCtrl::SNJoinOtherSite", KX_VAR(bCanUseZJAccessToken));
  std::wstring strBody = strGuest;
  if (bCanUseZJAccessToken) {
    strBody = strSignedIn;
    if (strIsStart == L"1") pRecord->m_strFollowUpBody = strGuest;
  }
  return SendQuery(row, pRecord, L"https://" + strServer + L"/" + strSiteName + L"/nobrowser.php?", strBody);
}

BOOL CRvURLCtrl::GetKXJoinToken(LPCWSTR lpszSvrUrl, LPCWSTR siteUrl, LPCWSTR displayName, LPCWSTR email,
                                LPCWSTR locale, LPCWSTR meetingKey, LPCWSTR hvnId, LPCWSTR mtid,
                                LPCWSTR meetingUUID) {
  KX_SCOPE(url_query::kJoinToken.m_pszName, KX_NAMED("lpszSvrUrl", Text(lpszSvrUrl)),
           KX_NAMED("siteUrl", Text(siteUrl)));
  if (!lpszSvrUrl || !siteUrl) return FALSE;
  std::wstring strIdName;
  std::wstring strIdValue;
  if (meetingKey && *meetingKey) {
    strIdName = L"meetingkey";
    strIdValue = meetingKey;
  }
  const std::pair<const wchar_t*, LPCWSTR> ids[] = {
      {L"mtid", mtid}, {L"hvnID", hvnId}, {L"meetingUUID", meetingUUID}};
  for (const auto& [name, value] : ids) {
    if (!value) continue;
    strIdName = name;
    strIdValue = value;
  }
  CURLParam* pRecord = NewQueryRecord(url_query::kJoinToken);
  if (!pRecord) return FALSE;
  pRecord->m_strStartMeetingKey = Text(meetingKey);
  pRecord->m_strRoomID = Text(hvnId);
  pRecord->m_strMTID = Text(mtid);
  const std::wstring strGap(12, L' ');
  const auto member = [](const std::wstring& name, const std::wstring& value) {
    return L"\"" + JsonEscaped(name) + L"\" : \"" + JsonEscaped(value) + L"\"";
  };
  const std::wstring strBody = L"{" + strGap + member(L"displayName", Text(displayName)) + L"," + strGap +
                               member(L"email", Text(email)) + L"," + strGap +
                               member(L"locale", Text(locale)) + L"," + strGap +
                               member(strIdName, strIdValue) + std::wstring(8, L' ') + L"}";
  const std::wstring strUrl = L"https://" + Text(lpszSvrUrl) + L"/tvoappapi/v1/meetings/joinToken?siteurl=" +
                              EscapeQueryValue(Text(siteUrl));
  return SendQuery(url_query::kJoinToken, pRecord, strUrl, strBody, kJoinTokenHeaders);
}
