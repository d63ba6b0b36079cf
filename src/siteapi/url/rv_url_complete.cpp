// The URL-interface client's completion of requests, on the user-interface thread.
#include <windows.h>

#include <string>

#include "foundation/trace/trace.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/request/site_oauth.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/url/url_types.h"

using namespace kx::siteapi;

namespace {

// A reply text was given: neither the empty text of a failed request nor the time-out text.
bool IsReply(LPCWSTR lpszReply) {
  return lpszReply && *lpszReply && std::wstring_view(lpszReply) != kRequestTimeOutReply;
}

// The low word of WM_URLRESPONSE; the receiver reads the rest from the record.
unsigned int OutcomeOf(CURLParam& record, LPCWSTR lpszReply) {
  switch (record.GetType()) {
    case kPacketSiteStatus:
      return record.m_nSiteStatus == 1 ? 1 : 0;
    case kPacketSiteVersionFile:
    case kPacketFeatureConfig:
    case kPacketKxStart:
    case kPacketJoinMeeting:
    case kPacketJoinOtherSite:
    case kPacketEndMeeting:
    case kPacketJid:
    case kPacketSessionTicket:
    case kPacketDefaultSettings:
    case kPacketSiteName:
      return record.m_nResult;
    default:
      break;
  }
  if (record.m_nURLType == kUrlTypeInviteBySms) {
    if (!IsReply(lpszReply)) return 0;
    record.m_strInviteResponse = lpszReply;
    return 1;
  }
  if (record.GetType() == kPacketJoinToken) {
    if (!IsReply(lpszReply)) return record.m_nResult;
    record.m_strResponse = lpszReply;
    return 1;
  }
  return record.m_nResult;
}

// The records whose outcome is their result by the last rule of OutcomeOf.
bool IsPlainResult(const CURLParam& record) {
  if (record.m_nURLType == kUrlTypeInviteBySms) return false;
  switch (record.GetType()) {
    case kPacketSiteStatus:
    case kPacketSiteVersionFile:
    case kPacketFeatureConfig:
    case kPacketKxStart:
    case kPacketJoinMeeting:
    case kPacketJoinOtherSite:
    case kPacketEndMeeting:
    case kPacketJid:
    case kPacketSessionTicket:
    case kPacketDefaultSettings:
    case kPacketSiteName:
    case kPacketJoinToken:
      return false;
    default:
      return true;
  }
}

// Those of them whose URL type shows a page after the reply.
bool OpensBrowser(const CURLParam& record) {
  if (!IsPlainResult(record)) return false;
  switch (record.m_nURLType) {
    case kUrlTypeStart:
    case kUrlTypeJoin:
    case kUrlTypeSchedule:
    case kUrlTypeStartSchedule:
    case kUrlTypeDoUrl:
    case kUrlTypeAudioAccount:
      return true;
    default:
      return false;
  }
}

}  // namespace

void CRvURLCtrl::OnOpened(IHttpGet* pGet, LPCWSTR lpszReply) {
  KX_SCOPE("CRvURLCtrl::OnOpened");
  if (!pGet) return;
  auto* pRecord = static_cast<CURLParam*>(RecordOf(pGet));
  if (!pRecord) {
    RemoveHttpGet(pGet);
    return;
  }
  const std::wstring strReply = lpszReply ? lpszReply : L"";
  const bool bCanRetry = pRecord->m_nRetry < 1;

  if (SaysTokenExpired(strReply)) {
    KX_TRACE_DETAIL("AccessToken Expired", KX_NAMED("function", "CRvURLCtrl::OnOpened"));
    const bool bSameSite = IsSignedInSite(pRecord->m_strUrl);
    if (!pRecord->m_strFollowUpBody.empty() && !bSameSite) {
      // The other site refused the identity-service token: the guest form, once.
      RemoveHttpGet(pGet);
      const std::wstring strFollowUp = std::move(pRecord->m_strFollowUpBody);
      pRecord->m_strFollowUpBody.clear();
      const std::wstring strUrl = pRecord->m_strUrl;
      pRecord->ResetReply();
      AddOneHttpGet(kUrlTypeJoinOtherSite, strUrl.c_str(), m_hParent, pRecord, strFollowUp.c_str(), nullptr);
      return;
    }
    if (bCanRetry && bSameSite && pRecord->m_bSentToken) {
      RemoveHttpGet(pGet);
      AddToURLParamsVec(pRecord);
      DoRefreshOAuth();
      return;
    }
    KX_TRACE_WARNING("CRvURLCtrl::OnOpened", KX_VAR(bCanRetry));
  }
  pRecord->m_nStatus = static_cast<int>(pGet->m_dwStatus.load());
  RemoveHttpGet(pGet);
  OnOpen(pRecord, strReply.c_str());
}

void CRvURLCtrl::OnOpen(CURLParam* pRecord, LPCWSTR lpszReply) {
  if (!pRecord) return;
  if (pRecord->m_nURLType == kUrlTypeJoinMeetingTicket) {
    KX_TRACE_DETAIL("CRvURLCtrl::OnOpen::lParam->m_nURLType == KX_SNPL_GET_JOINMEETING_TICKET");
    JoinMeetingByMK(pRecord);
    if (pRecord->m_hWnd && ::IsWindow(pRecord->m_hWnd)) {
      StopWatchTimer();
      ::PostMessageW(pRecord->m_hWnd, WM_URLRESPONSE, 0, 0);
    }
    pRecord->Release();
    return;
  }
  if (IsPlainResult(*pRecord))
    KX_TRACE_DETAIL("ExecuteBrowser", KX_NAMED("param->m_urlType", pRecord->m_nURLType));
  const unsigned int nOutcome = OutcomeOf(*pRecord, lpszReply);
  if (OpensBrowser(*pRecord) &&
      (pRecord->m_nResult == 1 || pRecord->m_nErrorCode == kBrowserAnywayErrorCode)) {
    ExecuteBrowser(pRecord);
  }
  const WPARAM wParam = MAKEWPARAM(nOutcome & 0xFFFF, static_cast<unsigned>(pRecord->m_nURLType) & 0xFFFF);
  pRecord->AddRef();  // the receiver's
  bool bPosted = false;
  if (pRecord->m_hWnd && ::IsWindow(pRecord->m_hWnd)) {
    StopWatchTimer();
    bPosted =
        ::PostMessageW(pRecord->m_hWnd, WM_URLRESPONSE, wParam, reinterpret_cast<LPARAM>(pRecord)) != FALSE;
  }
  if (!bPosted) pRecord->Release();
  pRecord->Release();  // the creation reference
}

void CRvURLCtrl::OnGetOAuthToken(long hr) {
  KX_SCOPE("CRvURLCtrl::OnGetOAuthToken", KX_NAMED("(int)hr", static_cast<int>(hr)));
  const std::vector<CURLParam*> records = m_vecURLParams.TakeAll();
  KX_TRACE_DETAIL("CRvURLCtrl::OnGetOAuthToken", KX_NAMED("m_vecURLParams.size()", records.size()));
  if (hr < 0) {
    HWND hLastWnd = nullptr;
    for (CURLParam* pRecord : records) {
      hLastWnd = pRecord->m_hWnd;
      OnOpen(pRecord, L"");
    }
    if (hLastWnd && ::IsWindow(hLastWnd)) {
      ::PostMessageW(hLastWnd, WM_OAUTHFAILED, static_cast<WPARAM>(static_cast<LONG_PTR>(hr)), 0);
    }
    return;
  }
  for (CURLParam* pRecord : records) {
    ++pRecord->m_nRetry;
    const int nPacketType = pRecord->GetType();
    if (pRecord->IsStale()) {
      // Its host has waited long enough: answered as a failure, not sent any more.
      OnOpen(pRecord, L"");
      continue;
    }
    // Whatever this send ends with is its own answer, also a time-out or a failed connection.
    pRecord->ResetReply();
    if (nPacketType == kPacketLoginTicket) {
      AddOneHttpGet(nullptr, m_hParent, kPacketLoginTicket, pRecord);
    } else {
      const std::wstring strUrl = pRecord->m_strUrl;
      const std::wstring strBody = pRecord->m_strBody;
      const std::wstring strHeaders = pRecord->m_strHeaders;
      AddOneHttpGet(static_cast<UINT>(pRecord->m_nURLType), strUrl.c_str(), pRecord->m_hWnd, pRecord,
                    strBody.c_str(), strHeaders.c_str());
    }
    KX_TRACE_DETAIL("Call", KX_NAMED("function", "CRvURLCtrl::OnGetOAuthToken"),
                    KX_NAMED("pParam->GetType()", nPacketType));
  }
}
