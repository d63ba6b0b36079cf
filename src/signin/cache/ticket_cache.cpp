// The captured ticket kept in the current user's registry, valid for its own site within its time
// to live.
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/system/registry.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "foundation/xml/leading_number.h"
#include "kxsso/kxsso.h"
#include "network/credentials/sso_ticket_store.h"
#include "signin/login/sso_login_common.h"
#include "signin/manager/sso_mgr.h"

namespace {

constexpr wchar_t kLogonKey[] = L"Software\\Tavro\\Plugins\\Logon";
constexpr wchar_t kTicketCountValue[] = L"TICKETCOUNT";
constexpr wchar_t kSaveTimeValue[] = L"SaveTime";
constexpr LONG kMaxAheadSeconds = 60;
constexpr LONG kAheadDivisor = 10;

std::wstring OnlyElementText(const CXML& xml, const wchar_t* tag) {
  std::wstring value;
  if (!xml.GetNodeValue(tag, value)) value.clear();
  return value;
}

}  // namespace

void CSSOLoginCommon::GetTicketXMLFromReg() {
  KX_SCOPE("CSSOLoginCommon::GetTicketXMLFromReg");
  m_strTicketXML.Empty();
  // Bookkeeping from an earlier ticket must not outlive it.
  m_strSaveTime.Empty();
  CStringEx ticket;
  if (!getSSOTicket(ticket)) {
    KX_TRACE_INFO("CSSOBrowserDlg::GetTicketXMLFromReg: get XMLTICKET  failed!\n");
    return;
  }
  m_strTicketXML = ticket;
  m_dwTicketCount = 0;
  if (!GetRegDWORD(HKEY_CURRENT_USER, kLogonKey, kTicketCountValue, &m_dwTicketCount)) {
    KX_TRACE_INFO("CSSOBrowserDlg::GetTicketXMLFromReg: get TICKETCOUNT  failed!\n");
    return;
  }
  if (!GetRegString(HKEY_CURRENT_USER, kLogonKey, kSaveTimeValue, m_strSaveTime)) {
    m_strSaveTime.Empty();
    KX_TRACE_INFO("CSSOBrowserDlg::GetTicketXMLFromReg: get SaveTime  failed!\n");
  }
}

BOOL CSSOLoginCommon::GetValidTicket(LPCWSTR lpszSiteUrl, bool bZJ) {
  KX_SCOPE("CSSOLoginCommon::GetValidTicket", KX_VAR(lpszSiteUrl), KX_VAR(bZJ));
  CStringEx server;
  CStringEx siteName;
  if (lpszSiteUrl != nullptr) {
    CEncodeApi::ParseSiteUrl(CStringEx(lpszSiteUrl), server, siteName);
    GetTicketXMLFromReg();
  }
  CXML xml;
  if (m_strTicketXML.GetLength() > 0 && xml.LoadXML(m_strTicketXML) &&
      server.Compare(OnlyElementText(xml, L"dns").c_str()) == 0 &&
      siteName.Compare(OnlyElementText(xml, L"siteurl").c_str()) == 0) {
    const LONG lLiveTime = kx::xml::ReadLeadingInt32(OnlyElementText(xml, L"timetolive").c_str());
    __int64 n64CurTime = 0;
    GetCurrentTimeAsGMTTimeStamp(&n64CurTime);
    const __int64 n64SaveTime = m_strSaveTime.GetLength() > 0 ? kx::xml::ReadLeadingInt64(m_strSaveTime) : 0;
    const LONG lAheadTime = lLiveTime > kMaxAheadSeconds ? kMaxAheadSeconds : lLiveTime / kAheadDivisor;
    // The stored save time is outside data: a difference that does not fit counts as not elapsed.
    __int64 elapsed = -1;
    if (__builtin_sub_overflow(n64CurTime, n64SaveTime, &elapsed)) elapsed = -1;
    KX_TRACE_DETAIL("CSSOLoginCommon::GetValidTicket", KX_VAR(lAheadTime), KX_VAR(lLiveTime),
                    KX_NAMED("n64CurTime - n64SaveTime", elapsed), KX_VAR(n64SaveTime), KX_VAR(n64CurTime));
    const LONG limit = static_cast<LONG>(static_cast<DWORD>(lLiveTime) - static_cast<DWORD>(lAheadTime));
    if (elapsed >= 0 && elapsed <= limit) {
      KX_TRACE_DETAIL("CSSOLoginCommon::GetValidTicket: SessionTicket is valid, return TRUE!");
      const CStringEx ticket(m_strTicketXML);  // a callback may reload the member
      if (m_pOwner != nullptr) {
        m_pOwner->OnNavigator(KXSSO_RESULT_SUCCESS, ticket, bZJ ? kSSOTypeIdentityService : kSSOTypeTicket,
                              server, siteName, false);
      }
      return TRUE;
    }
    KX_TRACE_DETAIL("CSSOLoginCommon::GetValidTicket: SessionTicket is invalid, return FALSE!");
  }
  m_strTicketXML.Empty();
  return FALSE;
}

void CSSOLoginCommon::SaveTicketXMLToReg() {
  KX_SCOPE("CSSOLoginCommon::SaveTicketXMLToReg");
  // The bookkeeping values describe the stored ticket: a ticket that was not stored keeps them.
  if (!setSSOTicket(m_strTicketXML)) {
    KX_TRACE_ERROR("CSSOLoginCommon::SaveTicketXMLToReg: the ticket was not stored");
    return;
  }
  SetRegDWORD(HKEY_CURRENT_USER, kLogonKey, kTicketCountValue, m_dwTicketCount);
  __int64 now = 0;
  GetCurrentTimeAsGMTTimeStamp(&now);
  CStringEx saveTime;
  saveTime.Format(L"%I64d", now);
  SetRegString(HKEY_CURRENT_USER, kLogonKey, kSaveTimeValue, saveTime);
}
