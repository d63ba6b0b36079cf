// The request catalogue's common steps: a query record of its row and its send with the watch
// timer, the login-ticket requests, and the small helpers that the catalogue offers.
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <new>
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "platform/module.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/url/url_catalog.h"
#include "siteapi/url/url_types.h"

using namespace kx::siteapi;

namespace {

constexpr WORD kArchitectureAmd64 = 9;
constexpr WORD kArchitectureIa64 = 6;
constexpr int kRandomByteLimit = 255;

const wchar_t* TextOrEmpty(LPCWSTR lpszText) { return lpszText ? lpszText : L""; }

}  // namespace

CURLParam* CRvURLCtrl::NewQueryRecord(const CUrlQueryRow& row) {
  auto* pRecord = new (std::nothrow) CURLParam;
  if (!pRecord) return nullptr;
  pRecord->m_nPacketType = row.m_nPacketType;
  pRecord->m_nURLType = row.m_nURLType;
  pRecord->AddRef();
  return pRecord;
}

BOOL CRvURLCtrl::SendQuery(const CUrlQueryRow& row, CURLParam* pRecord, const std::wstring& strUrl,
                           const std::wstring& strBody, LPCWSTR lpszHeaders, HWND hWnd) {
  if (!pRecord) return FALSE;
  if (!AddOneHttpGet(static_cast<UINT>(pRecord->m_nURLType), strUrl.c_str(), hWnd ? hWnd : m_hParent, pRecord,
                     strBody.empty() ? nullptr : strBody.c_str(), lpszHeaders)) {
    return FALSE;
  }
  if (row.m_nUsingType != kKeepUsingType) m_nUsingPacketType = row.m_nUsingType;
  m_nTimeOutBudget = row.m_nBudget;
  SetTimer(kUrlTimerId, row.m_nPeriodMs);
  return TRUE;
}

template <class F>
BOOL CRvURLCtrl::LoginTicketQuery(const CLoginTicketRow& row, F&& fnFill) {
  auto* pRecord = new (std::nothrow) CURLParam;
  if (!pRecord) return FALSE;
  pRecord->m_nPacketType = kPacketLoginTicket;
  pRecord->m_nURLType = row.m_nURLType;
  fnFill(*pRecord);
  pRecord->AddRef();
  return SendLoginTicketRequest(pRecord);
}

BOOL CRvURLCtrl::SNStart(int nMK) {
  KX_SCOPE(login_ticket::kStart.m_pszName, KX_VAR(nMK));
  return LoginTicketQuery(login_ticket::kStart,
                          [&](CURLParam& r) { r.m_strMeetingKey = std::to_wstring(nMK); });
}

BOOL CRvURLCtrl::SNJoin(LPCWSTR lpszMK, LPCWSTR lpszEmail, LPCWSTR lpszName, DWORD dwMHAtteID,
                        LPCWSTR lpszCallbackNumber, BOOL bUseIE) {
  KX_SCOPE(login_ticket::kJoin.m_pszName, KX_NAMED("lpszMK", TextOrEmpty(lpszMK)),
           KX_NAMED("lpszEmail", TextOrEmpty(lpszEmail)), KX_NAMED("lpszName", TextOrEmpty(lpszName)),
           KX_VAR(dwMHAtteID), KX_NAMED("lpszCallbackNumber", TextOrEmpty(lpszCallbackNumber)),
           KX_VAR(bUseIE));
  return LoginTicketQuery(login_ticket::kJoin, [&](CURLParam& r) {
    r.m_strMeetingKey = lpszMK ? lpszMK : L"";
    r.m_strEmail = lpszEmail ? lpszEmail : L"";
    r.m_strName = lpszName ? lpszName : L"";
    r.m_nMHAtteID = dwMHAtteID;
    r.m_strCallbackNumber = lpszCallbackNumber ? lpszCallbackNumber : L"";
    r.m_bUseIE = bUseIE;
  });
}

BOOL CRvURLCtrl::SNSchedule(int nService) {
  KX_SCOPE(login_ticket::kSchedule.m_pszName, KX_VAR(nService));
  return LoginTicketQuery(login_ticket::kSchedule,
                          [&](CURLParam& r) { r.m_strMeetingKey = std::to_wstring(nService); });
}

BOOL CRvURLCtrl::SNStartSchedule() {
  KX_SCOPE(login_ticket::kStartSchedule.m_pszName);
  return LoginTicketQuery(login_ticket::kStartSchedule, [](CURLParam&) {});
}

BOOL CRvURLCtrl::GetTicket() {
  KX_SCOPE(login_ticket::kTicket.m_pszName);
  return LoginTicketQuery(login_ticket::kTicket, [](CURLParam&) {});
}

BOOL CRvURLCtrl::SNDoUrl(LPCWSTR lpszUrl) {
  // The page may carry a ticket or a password of its own.
  const std::wstring strTracedUrl = CEncodeApi::MaskLogText(CP_ACP, TextOrEmpty(lpszUrl)).GetString();
  KX_SCOPE(login_ticket::kDoUrl.m_pszName, KX_NAMED("lpszUrl", strTracedUrl));
  return LoginTicketQuery(login_ticket::kDoUrl,
                          [&](CURLParam& r) { r.m_strOpenUrl = lpszUrl ? lpszUrl : L""; });
}

BOOL CRvURLCtrl::GotoCreateAudioAccount(int nService) {
  KX_SCOPE(login_ticket::kAudioAccount.m_pszName, KX_VAR(nService));
  return LoginTicketQuery(login_ticket::kAudioAccount,
                          [&](CURLParam& r) { r.m_strMeetingKey = std::to_wstring(nService); });
}

BOOL CRvURLCtrl::GetTKinSSO() {
  KX_SCOPE(login_ticket::kTicketInSso.m_pszName);
  return LoginTicketQuery(login_ticket::kTicketInSso, [](CURLParam&) {});
}

BOOL CRvURLCtrl::GotoMyTavroDailyMeeting() {
  KX_SCOPE("CRvURLCtrl::GotoMyTavroDailyMeeting");
  return SNDoUrl((SitePage(L"e.php") + L"?AT=MO").c_str());
}

BOOL CRvURLCtrl::SNJoinByURL(LPCWSTR lpszMK, LPCWSTR lpszEmail, LPCWSTR lpszName, LPCWSTR lpszMeetingPSW,
                             DWORD dwMHAtteID) {
  KX_SCOPE("CRvURLCtrl::SNJoinByURL", KX_VAR(dwMHAtteID));
  auto* pRecord = new (std::nothrow) CURLParam;
  if (!pRecord) return FALSE;
  pRecord->m_nPacketType = -1;
  pRecord->m_nURLType = kUrlTypeJoinByUrl;
  pRecord->m_strMeetingKey = lpszMK ? lpszMK : L"";
  pRecord->m_strEmail = lpszEmail ? lpszEmail : L"";
  pRecord->m_strName = lpszName ? lpszName : L"";
  pRecord->m_strMeetingPassword = lpszMeetingPSW ? lpszMeetingPSW : L"";
  pRecord->m_nMHAtteID = dwMHAtteID;
  pRecord->AddRef();
  pRecord->m_nResult = 1;
  ExecuteBrowser(pRecord);
  pRecord->Release();
  return TRUE;
}

BOOL CRvURLCtrl::IsNativeX64() {
  using GetNativeSystemInfoFn = void(WINAPI*)(LPSYSTEM_INFO);
  const HMODULE hKernel = ::GetModuleHandleW(L"kernel32.dll");
  const auto pfn =
      hKernel ? kx::platform::GetProc<GetNativeSystemInfoFn>(hKernel, "GetNativeSystemInfo") : nullptr;
  if (!pfn) return FALSE;
  SYSTEM_INFO info{};
  pfn(&info);
  return info.wProcessorArchitecture == kArchitectureAmd64 ||
         info.wProcessorArchitecture == kArchitectureIa64;
}

std::wstring CRvURLCtrl::ByteToHex(int n) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  return {kDigits[(n >> 4) & 0xF], kDigits[n & 0xF]};
}

int CRvURLCtrl::HexToInt(LPCWSTR lpszText) {
  if (!lpszText) return 0;
  return static_cast<int>(std::wcstoul(lpszText, nullptr, 16));
}

int CRvURLCtrl::RandomByte() { return std::rand() % kRandomByteLimit; }
