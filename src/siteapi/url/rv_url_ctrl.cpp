#include "siteapi/url/rv_url_ctrl.h"

#include "foundation/trace/trace.h"
#include "siteapi/url/query_value.h"
#include "siteapi/url/url_types.h"

using namespace kx::siteapi;

CRvURLCtrl::CRvURLCtrl() : CMyTimer<CRvURLCtrl>(this) { KX_SCOPE("CRvURLCtrl::CRvURLCtrl"); }

CRvURLCtrl::~CRvURLCtrl() {
  KX_SCOPE("CRvURLCtrl::~CRvURLCtrl");
  CancelAllHttpGet();
  m_pOpenUrl.reset();
}

BOOL CRvURLCtrl::GetSSOFlag() {
  KX_SCOPE("CRvURLCtrl::GetSSOFlag");
  // The site name, not the site URL, is the value of "siteurl".
  const std::wstring url = L"https://" + m_strServer + L"/dispatcher/FederatedSSO.do?siteurl=" +
                           EscapeQueryValue(m_strSiteName) + L"&AT=config&TYPE=KX";
  auto* pRecord = new (std::nothrow) CURLParam;
  if (!pRecord) return FALSE;
  pRecord->m_nPacketType = kPacketSupportQuery;
  pRecord->m_nURLType = kUrlTypeSupportQuery;
  pRecord->AddRef();
  if (!AddOneHttpGet(kUrlTypeSupportQuery, url.c_str(), m_hParent, pRecord, nullptr, nullptr)) return FALSE;
  m_nTimeOutBudget = kSupportQueryBudget;
  SetTimer(kUrlTimerId, kSupportQueryPeriodMs);
  return TRUE;
}

void CRvURLCtrl::CancelAllHttpGet() {
  KX_SCOPE("CRvURLCtrl::CancelAllHttpGet");
  for (CRequestParam* pRecord : DetachAllRunning()) pRecord->Release();
  m_vecURLParams.ReleaseAll();
}

BOOL CRvURLCtrl::IsSiteInfoValid() {
  if (m_strServer.empty() || m_strSiteName.empty() || m_strUserId.empty()) return FALSE;
  m_strHost = m_strServer;
  return TRUE;
}

BOOL CRvURLCtrl::HasLoginTicketRequest() const {
  // By the record's packet type: the request type of a running object is its URL type, and URL
  // type 16 belongs to another query.
  bool bFound = false;
  ForEachRunning([&](IHttpGet*, CRequestParam* pRecord) {
    if (pRecord && pRecord->GetType() == kPacketLoginTicket) bFound = true;
  });
  return bFound;
}

BOOL CRvURLCtrl::KillTimerOpenUrl() {
  KX_SCOPE("CRvURLCtrl::KillTimerOpenUrl");
  if (!m_pOpenUrl) return FALSE;
  const HWND hTimerWnd = m_pOpenUrl->GetTimerWindow();
  if (hTimerWnd && ::IsWindow(hTimerWnd)) ::KillTimer(hTimerWnd, kUrlTimerId);
  return TRUE;
}

void CRvURLCtrl::OnTimer(UINT message, WPARAM timerId, LPARAM param, BOOL& handled) {
  // Every builder sets a budget when it arms the timer and nothing lowers it, so the tick ends
  // no request: each one ends through its reply or the request object's own time limit.
}

void CRvURLCtrl::StopWatchTimer() {
  const HWND hTimerWnd = GetTimerWindow();
  if (hTimerWnd && ::IsWindow(hTimerWnd)) ::KillTimer(hTimerWnd, kUrlTimerId);
}
