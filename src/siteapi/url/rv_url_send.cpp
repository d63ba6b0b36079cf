// The URL-interface client's send steps and the login-ticket envelope.
#include <windows.h>

#include <new>
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/system/install_info.h"
#include "foundation/system/request_check.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "network/oauth/request_decoration.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/request/site_oauth.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/url/url_types.h"
#include "siteapi/xml/envelope_templates.h"

using namespace kx::siteapi;

namespace {

constexpr wchar_t kBearerHeader[] = L"Authorization: Bearer";
// A guest join names the guest; it is sent without a token.
constexpr wchar_t kDisplayNameParameter[] = L"&DN=";
constexpr int kContentModeForm = 0;
constexpr int kContentModeNoForm = 1;
constexpr int kContentModeOwnHeaders = 2;

bool IsHttpsUrl(const std::wstring& strUrl) { return ::_wcsnicmp(strUrl.c_str(), L"https://", 8) == 0; }

// Whether the request may carry an access token at all: never over plain HTTP, and the support
// query only to the signed-in site (it is answered without a token everywhere).
bool MayCarryToken(const CURLParam& record, const std::wstring& strUrl) {
  if (!IsHttpsUrl(strUrl)) return false;
  if (record.GetType() == kPacketSupportQuery && !IsSignedInSite(strUrl)) return false;
  return true;
}

std::string Utf8Bytes(const std::wstring& text) {
  const CWideToUtf8 utf8(text.c_str());
  return utf8.Get() ? std::string(utf8.Get()) : std::string();
}

std::string AnsiBytes(const std::wstring& text) {
  const CWideToAnsi ansi(text.c_str());
  return ansi.Get() ? std::string(ansi.Get()) : std::string();
}

// It carries no record, so nothing is left to release when no window takes it.
void PostNotStarted(HWND hWnd, UINT nType) {
  if (hWnd && ::IsWindow(hWnd))
    ::PostMessageW(hWnd, WM_URLRESPONSE, static_cast<WPARAM>(nType & 0xFFFF) << 16, 0);
}

}  // namespace

BOOL CRvURLCtrl::AddOneHttpGet(UINT nType, LPCWSTR lpszUrl, HWND hWnd, CURLParam* pRecord, LPCWSTR lpszBody,
                               LPCWSTR lpszHeaders) {
  const std::wstring strTracedUrl = CEncodeApi::MaskLogText(CP_ACP, lpszUrl ? lpszUrl : L"").GetString();
  KX_SCOPE("CRvURLCtrl::AddOneHttpGet", KX_VAR(nType), KX_NAMED("lpszUrl", strTracedUrl), KX_VAR(hWnd),
           KX_NAMED("lParam", static_cast<const void*>(pRecord)));
  if (!lpszUrl || !pRecord) return FALSE;

  // Copies first: a re-send passes the record's own texts.
  const std::wstring strUrl = lpszUrl;
  const std::wstring strGivenBody = lpszBody ? lpszBody : L"";
  const std::wstring strGivenHeaders = lpszHeaders ? lpszHeaders : L"";
  pRecord->m_hWnd = hWnd;
  if (lpszBody) pRecord->m_strBody = strGivenBody;
  pRecord->m_strUrl = strUrl;
  if (lpszHeaders) pRecord->m_strHeaders = strGivenHeaders;

  const bool bOAuthInUse = IsOAuthInUse() != FALSE;
  const bool bOAuth = bOAuthInUse && MayCarryToken(*pRecord, strUrl);
  if (bOAuth && NeedsTokenFirst()) {
    AddToURLParamsVec(pRecord);
    DoRefreshOAuth();
    return TRUE;
  }

  std::wstring strBody = strGivenBody;
  std::wstring strHeaders = strGivenHeaders;
  // With OAuth in use the session ticket goes nowhere, also where no token may go instead.
  if (bOAuthInUse) strBody = StripSessionTicket(CStringEx(strBody.c_str())).GetString();
  if (bOAuth) {
    const std::wstring strToken = TokenForUrl(strUrl);
    if (strBody.find(kDisplayNameParameter) == std::wstring::npos) {
      strHeaders =
          AddBearerHeader(CStringEx(strGivenHeaders.c_str()), strUrl.c_str(), strToken.c_str()).GetString();
    }
  }
  pRecord->m_bSentToken = strHeaders.find(kBearerHeader) != std::wstring::npos;
  const int nContentMode = strHeaders.empty() ? kContentModeForm : kContentModeOwnHeaders;

  const std::string bodyBytes = Utf8Bytes(strBody);
  const bool bProxy = m_bUseProxyAuth != FALSE;
  auto* pGet = new (std::nothrow) CHttpGet(
      this, hWnd, strUrl.c_str(), bProxy ? m_strProxyUser.c_str() : nullptr,
      bProxy ? m_strProxyPassword.c_str() : nullptr, bodyBytes.empty() ? nullptr : bodyBytes.data(),
      bodyBytes.size(), m_bUtf8Reply, nContentMode, strHeaders.empty() ? nullptr : strHeaders.c_str());
  if (KXCommonClass::IsKXDebugMode()) CCommItem::IsWrongRequest(strUrl.c_str(), strGivenBody.c_str(), FALSE);
  pGet = StartedOrNull(pGet);
  if (!pGet) {
    PostNotStarted(hWnd, nType);
    pRecord->Release();
    return FALSE;
  }
  pGet->m_hOwnerWnd = hWnd;
  pGet->m_nType = static_cast<int>(nType);
  pGet->m_pParam = pRecord;
  AddHttpGet(pGet, pRecord);
  ReleaseFinished();
  return TRUE;
}

BOOL CRvURLCtrl::AddOneHttpGet(IHttpGet* pGet, HWND hWnd, UINT nType, CURLParam* pRecord) {
  KX_SCOPE("CRvURLCtrl::AddOneHttpGet", KX_VAR(nType));
  if (!pRecord) return FALSE;
  pRecord->m_hWnd = hWnd;
  if (!pGet) {
    std::wstring strEnvelope;
    if (IsSiteInfoValid() && _PackRequest(strEnvelope, pRecord)) {
      const std::wstring strUrl = L"https://" + m_strHost + L"/" + kXmlServicePath;
      const std::string bodyBytes = m_bUtf8Reply ? Utf8Bytes(strEnvelope) : AnsiBytes(strEnvelope);
      const bool bProxy = m_bUseProxyAuth != FALSE;
      pGet = StartedOrNull(new (std::nothrow)
                               CHttpGet(this, hWnd, strUrl.c_str(), bProxy ? m_strProxyUser.c_str() : nullptr,
                                        bProxy ? m_strProxyPassword.c_str() : nullptr, bodyBytes.data(),
                                        bodyBytes.size(), m_bUtf8Reply, kContentModeNoForm, nullptr));
    }
    if (!pGet) {
      KX_TRACE_INFO("Post WM_URLRESPONSE message to parent window", KX_VAR(hWnd));
      PostNotStarted(hWnd, static_cast<UINT>(pRecord->m_nURLType));
      pRecord->Release();
      return FALSE;
    }
  }
  pGet->m_hOwnerWnd = hWnd;
  pGet->m_nType = static_cast<int>(nType);
  pGet->m_pParam = pRecord;
  AddHttpGet(pGet, pRecord);
  ReleaseFinished();
  return TRUE;
}

void CRvURLCtrl::AddToURLParamsVec(CURLParam* pRecord) {
  KX_SCOPE("CRvURLCtrl::AddToURLParamsVec");
  const size_t nParked = m_vecURLParams.Park(pRecord);
  KX_TRACE_DETAIL("CRvURLCtrl::AddToURLParamsVec", KX_NAMED("m_vecURLParams.size()", nParked));
}

BOOL CRvURLCtrl::_PackRequest(std::wstring& strBody, CURLParam* pRecord) {
  KX_SCOPE("CRvURLCtrl::_PackRequest");
  CXML xml;
  if (!xml.LoadXML(GeneralEnvelope().c_str())) return FALSE;
  xml.SetNodeValue(L"tavroID", m_strUserId.c_str());
  xml.RemoveNodes(L"sessionTicket");
  xml.RemoveNodes(L"password");
  xml.CreateNode(L"securityContext", L"sessionTicket", m_strSessionTicket.c_str());
  xml.SetNodeValue(L"siteName", m_strSiteName.c_str());
  xml.RemoveNodes(L"siteID");
  xml.RemoveNodes(L"order");
  xml.RemoveNodes(L"listControl");
  xml.RemoveNodes(L"meetingKey");
  xml.SetAttribute(L"bodyContent", L"xsi:type", kGetLoginTicketOperation);
  if (pRecord) pRecord->m_bSentToken = false;
  if (IsOAuthInUse()) {
    // As for the other sends: with OAuth in use no session ticket, and the signed-in site's token
    // only to the signed-in site.
    xml.RemoveNodes(L"sessionTicket");
    xml.RemoveNodes(L"tavroAccessToken");
    if (IsSignedInSite(L"https://" + m_strHost + L"/" + kXmlServicePath)) {
      const std::wstring strToken = SignedInSiteToken();
      xml.CreateNode(L"securityContext", L"tavroAccessToken", strToken.c_str());
      if (pRecord) pRecord->m_bSentToken = true;
    }
  }
  return xml.GetXML(strBody);
}
