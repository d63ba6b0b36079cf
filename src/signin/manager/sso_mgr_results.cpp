// Results and cancels: the only ways by which a queued request ends.
#include <functional>
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "signin/manager/sso_mgr.h"

namespace {

std::wstring TicketText(const CXML& xml, bool loaded, const wchar_t* path) {
  std::wstring value;
  if (!loaded || !xml.SelectNodeValue(path, value)) value.clear();
  return value;
}

bool BelongsTo(const SSORequestItem& item, LPCWSTR lpszServer, LPCWSTR lpszSiteName) {
  CStringEx server, siteName;
  if (item.SiteURL() != nullptr) CEncodeApi::ParseSiteUrl(CStringEx(item.SiteURL()), server, siteName);
  return server.CompareNoCase(lpszServer != nullptr ? lpszServer : L"") == 0 &&
         siteName.CompareNoCase(lpszSiteName != nullptr ? lpszSiteName : L"") == 0;
}

}  // namespace

void CKXSSOMgr::OnNavigator(DWORD dwResult, LPCWSTR xml, int nType) {
  Queue& queue = QueueOf(nType);
  if ((nType != kSSOTypeTicket && nType != kSSOTypeSupport) || queue.empty()) {
    OnNavigator(dwResult, xml, nType, nullptr, nullptr, false);
    return;
  }
  CStringEx server, siteName;
  const SSORequestItem& head = *queue.front();
  if (head.SiteURL() != nullptr) CEncodeApi::ParseSiteUrl(CStringEx(head.SiteURL()), server, siteName);
  OnNavigator(dwResult, xml, nType, server, siteName, head.m_bUseOAuth != FALSE);
}

void CKXSSOMgr::OnNavigator(DWORD dwResult, LPCWSTR xml, int nType, LPCWSTR lpszServer, LPCWSTR lpszSiteName,
                            bool bOAuth) {
  KX_SCOPE("CKXSSOMgr::OnNavigator", KX_VAR(dwResult), KX_VAR(nType));
  if (nType == kSSOTypeTicket || nType == kSSOTypeSupport) {
    Queue batch = TakeRequests(nType, [&](const SSORequestItem& item) {
      const bool oauthOk =
          nType != kSSOTypeTicket || dwResult != KXSSO_RESULT_SUCCESS || !item.m_bUseOAuth || bOAuth;
      return oauthOk && BelongsTo(item, lpszServer, lpszSiteName);
    });
    const std::wstring text(xml != nullptr ? xml : L"");
    Deliver(std::move(batch), dwResult, xml != nullptr ? text.c_str() : nullptr, nType);
    return;
  }
  if (nType == kSSOTypeIdentityService && m_pCheckSink != nullptr) {
    CXML doc;
    const bool loaded = xml != nullptr && doc.LoadXML(xml);
    const std::wstring ticket = TicketText(doc, loaded, L"/SSO_KX/ticket");
    const std::wstring userName = TicketText(doc, loaded, L"/SSO_KX/username");
    const std::wstring accessToken = TicketText(doc, loaded, L"/SSO_KX/accesstoken");
    const std::wstring oauthData = TicketText(doc, loaded, L"/SSO_KX/oauthdata");
    m_pCheckSink->OnCheckZJTicket(dwResult, ticket.c_str(), userName.c_str(), accessToken.c_str(),
                                  oauthData.c_str());
    return;
  }
  if (nType == kSSOTypeIdentityProvider && m_pThirdPartySink != nullptr) {
    CXML doc;
    const bool loaded = xml != nullptr && doc.LoadXML(xml);
    const std::wstring userName = TicketText(doc, loaded, L"/SSO_KX/username");
    const std::wstring accessToken = TicketText(doc, loaded, L"/SSO_KX/accesstoken");
    const std::wstring oauthData = TicketText(doc, loaded, L"/SSO_KX/oauthdata");
    const std::wstring siteFullUrl = TicketText(doc, loaded, L"/SSO_KX/sitefullurl");
    const ThirdPartyTokenInfo info{userName.c_str(), siteFullUrl.c_str(), accessToken.c_str(),
                                   oauthData.c_str()};
    m_pThirdPartySink->OnGetThirdPartyOAuthToken(dwResult, &info);
  }
}

void CKXSSOMgr::OnTicketParentGone(LPCWSTR lpszServer, LPCWSTR lpszSiteName) {
  KX_SCOPE("CKXSSOMgr::OnTicketParentGone");
  Queue batch = TakeRequests(kSSOTypeTicket, [&](const SSORequestItem& item) {
    return ParentGone(item) && BelongsTo(item, lpszServer, lpszSiteName);
  });
  Deliver(std::move(batch), KXSSO_RESULT_CANCELLED, nullptr, kSSOTypeTicket);
}

CKXSSOMgr::Queue CKXSSOMgr::TakeRequests(int nType, const std::function<bool(const SSORequestItem&)>& take) {
  Queue& queue = QueueOf(nType);
  Queue batch;
  for (auto it = queue.begin(); it != queue.end();) {
    if (take(**it)) {
      batch.splice(batch.end(), queue, it++);
    } else {
      ++it;
    }
  }
  return batch;
}

void CKXSSOMgr::Deliver(Queue batch, DWORD dwResult, LPCWSTR xml, int nType) {
  m_deliveries.push_back(&batch);
  struct PopGuard {
    std::vector<Queue*>& stack;
    ~PopGuard() { stack.pop_back(); }
  } guard{m_deliveries};
  while (!batch.empty()) {
    const std::unique_ptr<SSORequestItem> item = std::move(batch.front());
    batch.pop_front();
    // Each caller gets its own copy: a callback may free or change what it was given.
    const std::wstring text(xml != nullptr ? xml : L"");
    if (item->m_pSink == nullptr) continue;
    if (nType == kSSOTypeSupport) {
      item->m_pSink->OnIsSupportSSO(dwResult, xml != nullptr ? text.c_str() : nullptr, item->m_lpData);
    } else {
      item->m_pSink->OnGetSSOTicket(dwResult, xml != nullptr ? text.c_str() : nullptr, item->m_lpData);
    }
  }
}

void CKXSSOMgr::FailHead(int nType, DWORD dwResult) {
  Queue& queue = QueueOf(nType);
  if (queue.empty()) return;
  Queue batch;
  batch.splice(batch.end(), queue, queue.begin());
  Deliver(std::move(batch), dwResult, nullptr, nType);
}

BOOL CKXSSOMgr::SSOCancel(ISSOTicketSink* pSink, int nType) {
  KX_SCOPE("CKXSSOMgr::SSOCancel", KX_VAR(nType), KX_NAMED("pSink", static_cast<const void*>(pSink)));
  if (nType == kSSOTypeTicket) return CancelGetTicket(pSink);
  if (nType == kSSOTypeSupport) return CancelIsSSORequest(pSink);
  return FALSE;
}

BOOL CKXSSOMgr::CancelGetTicket(ISSOTicketSink* pSink) {
  KX_SCOPE("CKXSSOMgr::CancelGetTicket");
  return CancelRecords(pSink, kSSOTypeTicket);
}

BOOL CKXSSOMgr::CancelIsSSORequest(ISSOTicketSink* pSink) {
  KX_SCOPE("CKXSSOMgr::CancelIsSSORequest");
  return CancelRecords(pSink, kSSOTypeSupport);
}

BOOL CKXSSOMgr::CancelRecords(ISSOTicketSink* pSink, int nType) {
  Queue& queue = QueueOf(nType);
  Queue cancelled;
  bool headCancelled = false;
  for (auto it = queue.begin(); it != queue.end();) {
    if ((*it)->m_pSink != pSink) {
      ++it;
      continue;
    }
    headCancelled = headCancelled || it == queue.begin();
    cancelled.splice(cancelled.end(), queue, it++);
  }
  // Records already taken out for a result but not yet called back are still this caller's.
  for (Queue* batch : m_deliveries) {
    for (auto it = batch->begin(); it != batch->end();) {
      if ((*it)->m_pSink == pSink && (*it)->m_nType == nType) {
        cancelled.splice(cancelled.end(), *batch, it++);
      } else {
        ++it;
      }
    }
  }
  if (cancelled.empty()) return FALSE;
  if (headCancelled) {
    // Only the head's own login runs: a direct login in the same dialog is not this caller's.
    const auto login = m_spLoginWrapper->CurrentLogin();
    if (login && nType == kSSOTypeTicket && login->m_bRequesting && !login->m_bZJMode &&
        !login->m_bThirdPartyMode) {
      login->CancelGetTicket();
    }
    if (login && nType == kSSOTypeSupport && login->m_bSSORequesting) login->CancelIsSSORequest();
  }
  Deliver(std::move(cancelled), KXSSO_RESULT_CANCELLED, nullptr, nType);
  return TRUE;
}
