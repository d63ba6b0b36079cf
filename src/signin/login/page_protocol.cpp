// What a completed page means: an error page, an intermediate post, a final page, or a page that
// needs the user.
#include <string>

#include "foundation/trace/trace.h"
#include "kxsso/kxsso.h"
#include "kxsso/settings.h"
#include "signin/login/login_url_text.h"
#include "signin/login/sso_login_common.h"

namespace {

constexpr LONG kHttpUnauthorized = 401;
constexpr wchar_t kThirdPartyTitle[] = L"Sign in with third party account for Morvane";
constexpr wchar_t kZJTitle[] = L"ZJ Sign In for Morvane";
constexpr wchar_t kSSOTitle[] = L"Single Sign On for Morvane";

bool BeginsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool CSSOLoginCommon::IsTrustedPage(LPCWSTR lpszPageUrl) const {
  const CStringEx authority = kx::signin::HttpsAuthority(lpszPageUrl);
  if (authority.GetLength() == 0) return false;
  if (authority.CompareNoCase(m_strLoginHost) == 0) return true;
  std::vector<CStringEx> trusted;
  CStringEx(kx::settings::kTrustedLoginHosts).Split(L';', trusted);
  for (CStringEx& host : trusted) {
    host.TrimLeft();
    host.TrimRight();
    if (host.GetLength() > 0 && authority.CompareNoCase(host) == 0) return true;
  }
  return false;
}

void CSSOLoginCommon::OnDocumentCompleteExplorer(LPCWSTR lpszPageUrl) {
  RunPageProtocol(lpszPageUrl, "CSSOLoginCommon::OnDocumentCompleteExplorer");
}

void CSSOLoginCommon::RunPageProtocol(LPCWSTR lpszPageUrl, const char* lpszTraceName) {
  const auto self = weak_from_this().lock();  // a report may release this object
  KX_TRACE_DETAIL(lpszTraceName, KX_VAR(m_bThirdPartyMode), KX_VAR(m_bRequesting), KX_VAR(m_bError),
                  KX_VAR(m_bZJMode));
  // A handled final page may complete again (frames): it was reported once already.
  if (!m_bRequesting || m_bCloseLater) {
    KX_TRACE_INFO((std::string(lpszTraceName) + ":if(!m_bRequesting)").c_str());
    return;
  }
  if (m_bError) {
    const DWORD code =
        m_lHttpErrorCode == kHttpUnauthorized ? KXSSO_RESULT_UNAUTHORIZED : KXSSO_RESULT_NETWORK_ERROR;
    m_bError = FALSE;
    m_bRequesting = FALSE;
    KX_TRACE_ERROR("CSSOBrowserDlg::OnDocumentCompleteExplorer:if(m_bError)");
    Report(code, nullptr, ModeType());
    return;
  }

  const unsigned serial = m_nLoginSerial;
  const bool trusted = IsTrustedPage(lpszPageUrl);
  BOOL handled = FALSE;
  std::wstring title;
  if (m_bThirdPartyMode) {
    if (GetTitle(title) != S_OK) {
      KX_TRACE_ERROR("if(m_browser.GetTitle(szTitle)==0), szTitle is empty");
      return;
    }
    if (trusted && BeginsWith(title, kThirdPartyTitle)) {
      handled = OnThirdPartyLoginReturn();
    } else {
      OnCustomerReturn();
    }
  } else if (m_bZJMode) {
    if (GetTitle(title) != S_OK) {
      KX_TRACE_ERROR("if(m_browser.GetTitle(szTitle)==0), szTitle is empty");
      return;
    }
    if (trusted && (title == kZJTitle || title == kSSOTitle)) {
      handled = OnZJReturn();
    } else {
      OnCustomerReturn();
    }
  } else {
    std::wstring value;
    if (GetData(L"wresult", value) == S_OK && !value.empty()) {
      KX_TRACE_ERROR("KX_SSO_WS_FEDERATION_FLAG");
      return;
    }
    value.clear();
    if (GetData(L"SAMLResponse", value) == S_OK && !value.empty()) {
      KX_TRACE_ERROR("KX_SSO_SAML_FLAG");
      return;
    }
    if (GetTitle(title) != S_OK) {
      KX_TRACE_ERROR("if(m_browser.GetTitle(szTitle)==0), szTitle is empty");
      return;
    }
    if (trusted && BeginsWith(title, kSSOTitle)) {
      handled = OnTavroReturn();
    } else {
      OnCustomerReturn();
    }
  }
  // A login started from inside the report owns the dialog now.
  if (handled && serial == m_nLoginSerial) m_bCloseLater = TRUE;
}
