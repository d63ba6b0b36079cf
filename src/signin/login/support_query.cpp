// The login logic's side of the support query: it sends the federated-SSO configuration query
// through the URL-interface client and turns the reply into the result of the waiting requests.
#include <windows.h>

#include <cwctype>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "foundation/xml/leading_number.h"
#include "kxsso/kxsso.h"
#include "signin/login/login_url_text.h"
#include "signin/login/sso_login_common.h"
#include "signin/login/support_result.h"
#include "signin/manager/module_pin.h"
#include "signin/manager/sso_mgr.h"
#include "siteapi/request/url_param.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/url/url_types.h"

namespace kx::signin {

namespace {

constexpr wchar_t kSuccess[] = L"SUCCESS";
constexpr size_t kSuccessLength = 7;
constexpr int kHttpBadRequest = 400;
constexpr int kHttpNotFound = 404;
constexpr int kFirstInternetError = 12001;  // ERROR_INTERNET_OUT_OF_HANDLES
constexpr int kInvalidUrl = 12005;          // ERROR_INTERNET_INVALID_URL
constexpr int kNameNotResolved = 12007;     // ERROR_INTERNET_NAME_NOT_RESOLVED
constexpr int kCannotConnect = 12029;       // ERROR_INTERNET_CANNOT_CONNECT

bool BeginsWithSuccess(const std::wstring& text) {
  if (text.size() < kSuccessLength) return false;
  for (size_t i = 0; i < kSuccessLength; ++i) {
    if (std::towupper(text[i]) != static_cast<wint_t>(kSuccess[i])) return false;
  }
  return true;
}

}  // namespace

DWORD SupportFailureResult(int nStatus) {
  if (nStatus == 0) return KXSSO_RESULT_NETWORK_ERROR;
  if (nStatus == kHttpBadRequest || nStatus == kHttpNotFound) return KXSSO_RESULT_NOT_SUPPORTED;
  if (nStatus == kInvalidUrl || nStatus == kNameNotResolved || nStatus == kCannotConnect)
    return KXSSO_RESULT_NETWORK_ERROR;
  return nStatus < kFirstInternetError ? KXSSO_RESULT_NOT_SUPPORTED : KXSSO_RESULT_NETWORK_ERROR;
}

DWORD SupportReplyResult(const std::wstring& strReply) {
  CXML xml;
  if (strReply.empty() || !xml.LoadXML(strReply.c_str())) return KXSSO_RESULT_NOT_SUPPORTED;
  std::wstring status;
  if (!xml.GetChildNodeValue(L"ssoconfig", L"status", status) || !BeginsWithSuccess(status))
    return KXSSO_RESULT_NOT_SUPPORTED;
  std::wstring support;
  if (!xml.GetNodeValue(L"supportsso", support) || kx::xml::ReadLeadingInt32(support.c_str()) != 1)
    return KXSSO_RESULT_NOT_SUPPORTED;
  return KXSSO_RESULT_SUCCESS;
}

}  // namespace kx::signin

BOOL CSSOLoginCommon::InitConnectCtrl(CRvURLCtrl& ctrl, LPCWSTR lpszServer, LPCWSTR lpszSiteName,
                                      HWND hReplyWindow) {
  ctrl.m_strServer = lpszServer != nullptr ? lpszServer : L"";
  ctrl.m_strHost = ctrl.m_strServer;
  ctrl.m_strSiteName = lpszSiteName != nullptr ? lpszSiteName : L"";
  ctrl.m_bUseProxyAuth = FALSE;
  ctrl.m_hParent = hReplyWindow;
  return TRUE;
}

BOOL CSSOLoginCommon::GetSSOFlag(HWND hReplyWindow, LPCWSTR lpszSiteUrl) {
  KX_SCOPE("CSSOLoginCommon::GetSSOFlag", KX_VAR(lpszSiteUrl));
  if (lpszSiteUrl == nullptr) return FALSE;
  // The query's own site: a login that runs meanwhile keeps its server and site name. The answer
  // goes to the requests whose URLs split into the same texts, so these are kept even when the
  // split fails; only a split that succeeds names a host to ask.
  m_strSSOServer.Empty();
  m_strSSOSiteName.Empty();
  const bool split = CEncodeApi::ParseSiteUrl(CStringEx(lpszSiteUrl), m_strSSOServer, m_strSSOSiteName);
  m_bSSORequesting = TRUE;
  // A URL without a usable host has nobody to ask: it is answered like an unreachable site.
  if (m_URLCtrl && split && kx::signin::IsUsableLoginHost(m_strSSOServer)) {
    kx::signin::KeepModuleLoaded();
    InitConnectCtrl(*m_URLCtrl, m_strSSOServer, m_strSSOSiteName, hReplyWindow);
    // A failed start posts its own WM_URLRESPONSE, which answers the requests.
    m_URLCtrl->GetSSOFlag();
    return TRUE;
  }
  KX_TRACE_ERROR("CSSOLoginCommon::GetSSOFlag: the support query could not be sent");
  m_bSSORequesting = FALSE;
  const CStringEx ssoServer(m_strSSOServer);
  const CStringEx ssoSiteName(m_strSSOSiteName);
  if (m_pOwner != nullptr)
    m_pOwner->OnNavigator(KXSSO_RESULT_NETWORK_ERROR, nullptr, kSSOTypeSupport, ssoServer, ssoSiteName,
                          false);
  return TRUE;
}

LRESULT CSSOLoginCommon::OnURLResponse(WPARAM wParam, CURLParam* pRecord) {
  // The record is the receiver's: released however this ends.
  struct CRecordRelease {
    CURLParam* pRecord;
    ~CRecordRelease() {
      if (pRecord != nullptr) pRecord->Release();
    }
  } release{pRecord};
  const auto self = weak_from_this().lock();  // a callback may release this object
  const WORD wType = HIWORD(wParam);
  const WORD wResult = LOWORD(wParam);
  m_bSSORequesting = FALSE;
  KX_TRACE_INFO("CSSOLoginCommon::OnURLResponse", KX_VAR(wType), KX_VAR(wResult));
  if (wType != kx::siteapi::kUrlTypeSupportQuery) return 0;
  // Copies: a callback may start the next query, which replaces these members.
  const CStringEx server(m_strSSOServer);
  const CStringEx siteName(m_strSSOSiteName);
  if (m_pOwner == nullptr) return 0;
  if (wResult != 1) {
    DWORD dwResult = KXSSO_RESULT_NETWORK_ERROR;
    if (pRecord != nullptr) {
      const int dwStatus = pRecord->GetStatus();
      KX_TRACE_INFO("CSSOLoginCommon::OnURLResponse", KX_VAR(dwStatus));
      dwResult = kx::signin::SupportFailureResult(dwStatus);
    }
    m_pOwner->OnNavigator(dwResult, nullptr, kSSOTypeSupport, server, siteName, false);
    return 1;
  }
  const std::wstring reply = pRecord != nullptr ? pRecord->m_strResponse : std::wstring();
  const DWORD dwResult = kx::signin::SupportReplyResult(reply);
  m_pOwner->OnNavigator(dwResult, reply.c_str(), kSSOTypeSupport, server, siteName, false);
  return 0;
}

BOOL CSSOLoginCommon::CancelIsSSORequest() {
  if (m_URLCtrl) m_URLCtrl->CancelAllHttpGet();
  m_bSSORequesting = FALSE;
  return TRUE;
}
