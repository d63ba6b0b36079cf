// The request catalogue's meeting starts: an instant meeting, a scheduled one and the prepared
// meeting room. User-interface thread.
#include <windows.h>

#include <string>

#include "foundation/trace/trace.h"
#include "siteapi/url/query_value.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/url/url_catalog.h"

using namespace kx::siteapi;

namespace {

// The join type whose callback number the site dials.
constexpr DWORD kCallbackJoinType = 13;
constexpr wchar_t kOsWithoutX64Client[] = L"win2003";
constexpr int kBits64 = 64;
constexpr int kBits32 = 32;

std::wstring Text(LPCWSTR lpsz) { return lpsz ? lpsz : L""; }

// What the start forms share: user, ticket, join type, OS, browser and the client's bits.
struct CStartValues {
  std::wstring qid, sk, it, os, bi, ob, correlation;
};

CStartValues StartValues(DWORD dwUserID, DWORD dwIT, LPCWSTR lpszOS, LPCWSTR correlationId,
                         std::wstring strSk, std::wstring strBi) {
  const std::wstring strOs = Text(lpszOS);
  const int nBits = CRvURLCtrl::IsNativeX64() && strOs != kOsWithoutX64Client ? kBits64 : kBits32;
  return {std::to_wstring(dwUserID),
          std::move(strSk),
          std::to_wstring(dwIT),
          EscapeQueryValue(strOs),
          std::move(strBi),
          std::to_wstring(nBits),
          EscapeQueryValue(Text(correlationId))};
}

// The instant and prepared starts, without their additions.
std::wstring StartBody(const CStartValues& v, BOOL bAltForm) {
  if (bAltForm) {
    return L"AT=HO&QID=" + v.qid + L"&IT=" + v.it + L"&OS=" + v.os + L"&SK=" + v.sk + L"&BI=" + v.bi +
           L"&isUTF8=1&SF=1&OB=" + v.ob + L"&PageletVer=2.0";
  }
  return L"AT=HO&QID=" + v.qid + L"&SK=" + v.sk + L"&IT=" + v.it + L"&OS=" + v.os + L"&BI=" + v.bi +
         L"&isUTF8=1&SF=1&OB=" + v.ob + L"&PageletVer=2.0&correlationId=" + v.correlation;
}

}  // namespace

BOOL CRvURLCtrl::KXStart(DWORD dwUserID, DWORD dwIT, LPCWSTR lpszOS, LPCWSTR correlationId,
                         const MeetingOptions* pOptions, LPCWSTR lpszCallbackNumber) {
  KX_SCOPE(url_query::kStart.m_pszName, KX_VAR(dwUserID), KX_VAR(dwIT), KX_NAMED("lpszOS", Text(lpszOS)));
  std::wstring strBody = StartBody(
      StartValues(dwUserID, dwIT, lpszOS, correlationId, Encoded(m_strSessionTicket), GetBrowserInfoParam()),
      m_bAltForm);
  if (dwIT == kCallbackJoinType && lpszCallbackNumber && *lpszCallbackNumber) {
    strBody += L"&CallbackNumber=" + Encoded(lpszCallbackNumber);
  }
  if (pOptions) {
    if (pOptions->m_nTopicFlag) strBody += L"&MTOPIC=" + Encoded(pOptions->m_strTopic);
    if (pOptions->m_nPasswordFlag) strBody += L"&MPW=" + Encoded(pOptions->m_strPassword);
  }
  CURLParam* pRecord = NewQueryRecord(url_query::kStart);
  if (!pRecord) return FALSE;
  pRecord->m_nIT = dwIT;
  pRecord->m_strCorrelationId = Text(correlationId);
  pRecord->m_strCallbackNumber = Text(lpszCallbackNumber);
  return SendQuery(url_query::kStart, pRecord, SitePage(L"kx.php"), strBody);
}

BOOL CRvURLCtrl::KXPrepareHVN(DWORD dwUserID, DWORD dwIT, LPCWSTR lpszOS, LPCWSTR correlationId,
                              LPCWSTR lpszCallbackNumber) {
  KX_SCOPE(url_query::kPrepareHvn.m_pszName, KX_VAR(dwUserID), KX_VAR(dwIT),
           KX_NAMED("lpszOS", Text(lpszOS)));
  std::wstring strBody = StartBody(
      StartValues(dwUserID, dwIT, lpszOS, correlationId, Encoded(m_strSessionTicket), GetBrowserInfoParam()),
      m_bAltForm);
  if (dwIT == kCallbackJoinType && lpszCallbackNumber && *lpszCallbackNumber) {
    strBody += L"&CallbackNumber=" + Encoded(lpszCallbackNumber);
  }
  CURLParam* pRecord = NewQueryRecord(url_query::kPrepareHvn);
  if (!pRecord) return FALSE;
  pRecord->m_nIT = dwIT;
  pRecord->m_strCorrelationId = Text(correlationId);
  pRecord->m_strCallbackNumber = Text(lpszCallbackNumber);
  return SendQuery(url_query::kPrepareHvn, pRecord, SitePage(L"kx.php"), strBody);
}

BOOL CRvURLCtrl::KXStartScheduled(LPCWSTR lpszMeetingKey, DWORD dwUserID, DWORD dwIT, LPCWSTR lpszOS,
                                  LPCWSTR lpszCallbackNumber, DWORD dwMHAtteID, LPCWSTR correlationId) {
  return StartScheduled(url_query::kStartScheduled, lpszMeetingKey, dwUserID, dwIT, lpszOS,
                        lpszCallbackNumber, dwMHAtteID, correlationId);
}

BOOL CRvURLCtrl::KXStartScheduled(LPCWSTR lpszMeetingKey, DWORD dwUserID, DWORD dwIT, LPCWSTR lpszOS,
                                  LPCWSTR lpszCallbackNumber, DWORD dwMHAtteID) {
  return StartScheduled(url_query::kStartScheduledPlain, lpszMeetingKey, dwUserID, dwIT, lpszOS,
                        lpszCallbackNumber, dwMHAtteID, nullptr);
}

BOOL CRvURLCtrl::StartScheduled(const CUrlQueryRow& row, LPCWSTR lpszMeetingKey, DWORD dwUserID, DWORD dwIT,
                                LPCWSTR lpszOS, LPCWSTR lpszCallbackNumber, DWORD dwMHAtteID,
                                LPCWSTR correlationId) {
  KX_SCOPE(row.m_pszName, KX_NAMED("lpszMeetingKey", Text(lpszMeetingKey)), KX_VAR(dwUserID), KX_VAR(dwIT),
           KX_NAMED("lpszOS", Text(lpszOS)), KX_VAR(dwMHAtteID));
  const CStartValues v =
      StartValues(dwUserID, dwIT, lpszOS, correlationId, Encoded(m_strSessionTicket), GetBrowserInfoParam());
  const std::wstring strMk = EscapeQueryValue(Text(lpszMeetingKey));
  std::wstring strBody;
  if (m_bAltForm) {
    strBody = L"AT=HO&QID=" + v.qid + L"&MK=" + strMk + L"&IT=" + v.it + L"&OS=" + v.os + L"&SK=" + v.sk +
              L"&BI=" + v.bi + L"&isUTF8=1&SF=1&OB=" + v.ob + L"&PageletVer=2.0";
  } else {
    strBody = L"AT=HO&QID=" + v.qid + L"&SK=" + v.sk + L"&MK=" + strMk + L"&IT=" + v.it + L"&OS=" + v.os +
              L"&BI=" + v.bi + L"&isUTF8=1&SF=1&OB=" + v.ob + L"&PageletVer=2.0&correlationId=" +
              v.correlation;
    if (dwIT == kCallbackJoinType) {
      if (lpszCallbackNumber && *lpszCallbackNumber) {
        strBody += L"&CallbackNumber=" + Encoded(lpszCallbackNumber);
      } else if (dwMHAtteID != 0) {
        strBody += L"&MHAtteID=" + std::to_wstring(dwMHAtteID);
      }
    }
  }
  CURLParam* pRecord = NewQueryRecord(row);
  if (!pRecord) return FALSE;
  pRecord->m_strStartMeetingKey = Text(lpszMeetingKey);
  pRecord->m_nIT = dwIT;
  pRecord->m_nMHAtteID = dwMHAtteID;
  pRecord->m_strCorrelationId = Text(correlationId);
  pRecord->m_strCallbackNumber = Text(lpszCallbackNumber);
  return SendQuery(row, pRecord, SitePage(L"kx.php"), strBody);
}
