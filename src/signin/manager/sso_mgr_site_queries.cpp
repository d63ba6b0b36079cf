// The manager's side of the two site queries: the site-type query, which it sends itself through
// its XML-interface client, and the replies of both.
#include <windows.h>

#include <string>
#include <utility>

#include "foundation/crypto/encode_api.h"
#include "foundation/system/registry.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "signin/manager/module_pin.h"
#include "signin/manager/sso_mgr.h"
#include "siteapi/request/url_param.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kSiteAuthTypeValue[] = L"SiteAuthType";
// Neither the site nor its user is known to the site-type query; the envelope needs a value.
constexpr wchar_t kPlaceholder[] = L"1";
constexpr wchar_t kResultPath[] = L"/serv:message/serv:header/serv:response/serv:result";
constexpr wchar_t kSiteTypePath[] = L"/serv:message/serv:body/serv:bodyContent/ep:siteType";
constexpr int kSiteTypeUnsuccessful = KXSSO_SITE_TYPE_UNSUCCESSFUL;

// The site type that a reply names; loaded tells whether it was XML at all.
int SiteTypeOfReply(const wchar_t* reply, bool& loaded) {
  CXML xml;
  loaded = xml.LoadXML(reply);
  if (!loaded) return KXSSO_SITE_TYPE_NONE;
  std::wstring result;
  if (!xml.SelectNodeValue(kResultPath, result) || result != L"SUCCESS") return kSiteTypeUnsuccessful;
  int siteType = 0;
  if (!xml.SelectNodeValue(kSiteTypePath, siteType)) siteType = 0;
  return siteType;
}

}  // namespace

BOOL CKXSSOMgr::CheckSiteType(ISSOCheckSink* pSink, LPCWSTR lpszSiteUrl) {
  KX_SCOPE("CKXSSOMgr::CheckSiteType", KX_VAR(lpszSiteUrl));
  // One query at a time; this caller is not kept and gets no answer of its own.
  if (m_bSiteTypeRunning) return TRUE;
  // The reply comes to the window: without it the query is not sent.
  if (!EnsureWindowAndBrowser(lpszSiteUrl)) return FALSE;
  CStringEx server, siteName;
  if (lpszSiteUrl != nullptr) CEncodeApi::ParseSiteUrl(CStringEx(lpszSiteUrl), server, siteName);
  if (server.GetLength() == 0 || siteName.GetLength() == 0) return FALSE;
  m_pSiteTypeSink = pSink;
  if (m_XMLCtrl) {
    kx::signin::KeepModuleLoaded();
    CRvXMLCtrl& ctrl = *m_XMLCtrl;
    ctrl.m_strServer = server.GetString();
    ctrl.m_strHost = server.GetString();
    ctrl.m_strSiteName = siteName.GetString();
    ctrl.m_strUserId = kPlaceholder;
    ctrl.m_strPassword = kPlaceholder;
    ctrl.m_strSessionTicket = kPlaceholder;
    ctrl.m_bUseProxyAuth = FALSE;
    // A query that cannot be started posts its own reply without a text.
    ctrl.CheckSiteType(GetHwnd());
  }
  m_bSiteTypeRunning = TRUE;
  return TRUE;
}

LRESULT CKXSSOMgr::OnURLResponse(WPARAM wParam, LPARAM lParam) {
  KX_SCOPE("CKXSSOMgr::OnURLResponse");
  auto* pRecord = reinterpret_cast<CURLParam*>(lParam);
  m_spLoginWrapper->GetSSOLoginImp()->OnURLResponse(wParam, pRecord);
  return 0;
}

LRESULT CKXSSOMgr::OnXMLResponse(WPARAM wParam, LPARAM lParam) {
  KX_SCOPE("CKXSSOMgr::OnXMLResponse");
  const WORD wType = HIWORD(wParam);
  const WORD result = LOWORD(wParam);
  KX_TRACE_DETAIL("CKXSSOMgr::OnXMLResponse", KX_VAR(wType), KX_VAR(result));
  if (wType != CRvXMLCtrl::kSiteTypeQuery) return 0;
  const std::unique_ptr<wchar_t[]> text(reinterpret_cast<wchar_t*>(lParam));
  // Down before the callback, which may ask again; the answer goes to this query's caller only.
  m_bSiteTypeRunning = FALSE;
  ISSOCheckSink* const pSink = std::exchange(m_pSiteTypeSink, nullptr);
  if (!text) {
    // The query could not be sent (its request could not be made): answered as no reply.
    if (pSink != nullptr) pSink->OnCheckSiteType(KXSSO_RESULT_SITE_TYPE_UNREADABLE, KXSSO_SITE_TYPE_NONE);
    return 0;
  }
  KX_TRACE_DETAIL("CKXSSOMgr::OnXMLResponse", KX_NAMED("sxml", text.get()));
  bool loaded = false;
  const int siteType = SiteTypeOfReply(text.get(), loaded);
  SetRegDWORD(HKEY_CURRENT_USER, kPluginsKey, kSiteAuthTypeValue, static_cast<DWORD>(siteType));
  if (pSink != nullptr) {
    pSink->OnCheckSiteType(loaded ? KXSSO_RESULT_SITE_TYPE_READ : KXSSO_RESULT_SITE_TYPE_UNREADABLE,
                           siteType);
  }
  return 0;
}
