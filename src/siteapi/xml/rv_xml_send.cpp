// The XML-interface client's send step and envelope.
#include <windows.h>

#include <new>
#include <string>

#include "foundation/system/install_info.h"
#include "foundation/system/request_check.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/request/site_oauth.h"
#include "siteapi/url/url_types.h"
#include "siteapi/xml/envelope_templates.h"
#include "siteapi/xml/rv_xml_bodies.h"
#include "siteapi/xml/rv_xml_ctrl.h"
#include "siteapi/xml/xml_dump.h"

using namespace kx::siteapi;

namespace {

constexpr int kContentModeNoForm = 1;

// Types that are sent at once and never carry a token: the site-type query and the session lookup.
bool IsTokenFree(UINT nType) {
  return nType == CRvXMLCtrl::kSiteTypeQuery || nType == CRvXMLCtrl::kSessionInfoLookup;
}

}  // namespace

BOOL CRvXMLCtrl::AddOneHttpGet(HWND hParent, UINT nType, CXMLParam* pRecord) {
  KX_SCOPE("CRvXMLCtrl::AddOneHttpGet", KX_VAR(nType));
  if (pRecord) pRecord->m_hWnd = hParent;

  // A request to a host of its own carries no token, so it need not wait for one.
  const bool bOwnServer = !pRecord || GoesToOwnServer(*pRecord);
  if (!IsTokenFree(nType) && bOwnServer && IsOAuthInUse() && NeedsTokenFirst()) {
    KX_TRACE_INFO("CRvXMLCtrl::AddOneHttpGet", KX_NAMED("Pending call", nType));
    AddToVecXMLParams(pRecord);
    DoRefreshOAuth();
    return TRUE;
  }

  std::wstring strBody;
  CHttpGet* pGet = nullptr;
  // The session lookup goes to the lookup service, which needs no site of this client; a request
  // to a host of its own was built without the site test.
  const bool bOwnSite = nType != kSessionInfoLookup && bOwnServer;
  if ((!bOwnSite || IsSiteInfoValid()) && _PackRequest(strBody, pRecord)) {
    const std::wstring strUrl = ServiceUrl(*pRecord);
    const CWideToUtf8 utf8(strBody.c_str());
    const char* pBytes = utf8.Get() ? utf8.Get() : "";
    const bool bProxy = m_bUseProxyAuth != FALSE;
    pGet = new (std::nothrow)
        CHttpGet(this, hParent, strUrl.c_str(), bProxy ? m_strProxyUser.c_str() : nullptr,
                 bProxy ? m_strProxyPassword.c_str() : nullptr, pBytes,
                 std::char_traits<char>::length(pBytes), m_bUtf8Reply, kContentModeNoForm, nullptr);
  }
  if (KXCommonClass::IsKXDebugMode()) CCommItem::IsWrongRequest(m_strHost.c_str(), strBody.c_str(), TRUE);
  pGet = StartedOrNull(pGet);
  if (!pGet) {
    // The receiver's reference goes with the message only to a window that exists.
    const LPARAM lParam = GetPostParam(pRecord);
    const bool bPosted =
        hParent && ::IsWindow(hParent) &&
        ::PostMessageW(hParent, WM_XMLRESPONSE, static_cast<WPARAM>(nType & 0xFFFF) << 16, lParam) != FALSE;
    if (!bPosted && lParam) reinterpret_cast<CXMLParam*>(lParam)->Release();
    if (pRecord) pRecord->Release();
    return FALSE;
  }
  pGet->m_hOwnerWnd = hParent;
  pGet->m_nType = static_cast<int>(nType);
  pGet->m_bCombineMeetingLists = nType == kMeetingSummary ? TRUE : FALSE;
  pGet->m_pParam = pRecord;
  AddHttpGet(pGet, pRecord);
  ReleaseFinished();
  return TRUE;
}

void CRvXMLCtrl::AddToVecXMLParams(CXMLParam* pRecord) {
  KX_SCOPE("CRvXMLCtrl::AddToVecXMLParams");
  const size_t nParked = m_vecXMLParam.Park(pRecord);
  KX_TRACE_INFO("CRvXMLCtrl::AddToVecXMLParams", KX_NAMED("m_vecXMLParam.size()", nParked));
}

namespace {

// The template that the type's body starts from.
const std::wstring& TemplateOf(UINT nType) {
  switch (nType) {
    case 23:
    case 26:
      return ThreeQueryEnvelope();
    case 31:
      return UserAndSettingsEnvelope();
    case CRvXMLCtrl::kSiteTypeQuery:
      return SiteTypeEnvelope();
    case CRvXMLCtrl::kSessionInfoLookup:
      return SessionAggregateEnvelope();
    default:
      return GeneralEnvelope();
  }
}

}  // namespace

BOOL CRvXMLCtrl::_PackRequest(std::wstring& strBody, CXMLParam* pRecord) {
  KX_SCOPE("CRvXMLCtrl::_PackRequest");
  if (!pRecord) return FALSE;
  const UINT nType = static_cast<UINT>(pRecord->GetType());
  CXML xml;
  if (!xml.LoadXML(TemplateOf(nType).c_str())) return FALSE;
  // The session-aggregate envelope has no security context: nothing is added to it.
  xml.CreateNode(L"securityContext", L"clientInfo", kClientInfo);
  pRecord->m_bSentToken = false;
  pRecord->m_strSentHost = m_strHost;
  pRecord->m_strSentUserId = m_strUserId;
  const bool bCredentials = GoesToOwnServer(*pRecord);
  if (nType != kSiteTypeQuery && nType != kSessionInfoLookup) {
    xml.SetNodeValue(L"tavroID", m_strUserId.c_str());
  }
  if (nType != kSessionInfoLookup) xml.SetNodeValue(L"siteName", m_strSiteName.c_str());
  if (nType != kSiteTypeQuery) {
    if (nType != kSessionInfoLookup) {
      xml.RemoveNodes(L"sessionTicket");
      xml.RemoveNodes(L"password");
      if (bCredentials) xml.CreateNode(L"securityContext", L"sessionTicket", m_strSessionTicket.c_str());
    }
    // The bodies that put the ticket back in place of the password see none for another server.
    const std::wstring strNoTicket;
    const std::wstring& strTicket = bCredentials ? m_strSessionTicket : strNoTicket;
    if (!ApplyTypeBody(xml, *pRecord, CEnvelopeContext{m_strUserId, strTicket, m_bUtf8Reply})) return FALSE;
    if (!IsTokenFree(nType) && bCredentials && IsOAuthInUse()) {
      const std::wstring strToken = SignedInSiteToken();
      xml.RemoveNodes(L"sessionTicket");
      xml.RemoveNodes(L"tavroAccessToken");
      xml.CreateNode(L"securityContext", L"tavroAccessToken", strToken.c_str());
      pRecord->m_bSentToken = true;
    }
  }
  if (nType != static_cast<UINT>(kPacketLoginTicket) && IsXMLDumpEnabled()) {
    std::wstring strDump;
    if (xml.GetXML(strDump)) WriteXmlDump(L"req.xml", strDump);
  }
  return xml.GetXML(strBody);
}
