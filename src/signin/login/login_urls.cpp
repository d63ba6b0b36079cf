// The login URLs of the site's federated login, of the identity service and of the identity
// provider.
#include <windows.h>

#include <versionhelpers.h>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "kxsso/kxsso.h"
#include "kxsso/settings.h"
#include "signin/login/login_url_text.h"
#include "signin/login/sso_login_common.h"
#include "signin/module/module_globals.h"
#include "siteapi/url/query_value.h"

namespace {

constexpr UINT kLocaleStringId = 1087;
constexpr int kLocaleMaxChars = 127;
constexpr wchar_t kDefaultLocale[] = L"en_US";

CStringEx LoginLocale() {
  CStringEx locale;
  if (g_hResModule != nullptr) locale.LoadString(g_hResModule, kLocaleStringId);
  if (locale.GetLength() > kLocaleMaxChars) locale.Truncate(kLocaleMaxChars);
  if (locale.GetLength() == 0) locale = kDefaultLocale;
  return locale;
}

const wchar_t* OsWord() { return IsWindowsVistaOrGreater() ? L"vista" : L"winxp"; }

CStringEx EscapedEmail(LPCWSTR lpszEmail) {
  CStringEx email(lpszEmail != nullptr ? lpszEmail : L"");
  CEncodeApi::UrlEscape(email);
  return email;
}

const wchar_t* ClientTypeName(int nClientType) {
  switch (nClientType) {
    case KXSSO_CLIENT_GOOGLE:
      return L"Google";
    case KXSSO_CLIENT_OFFICE365:
      return L"Office365";
    case KXSSO_CLIENT_FACEBOOK:
      return L"Facebook";
    default:
      return L"";
  }
}

}  // namespace

bool CSSOLoginCommon::TakeSiteUrl(LPCWSTR lpszSiteUrl) {
  if (lpszSiteUrl == nullptr) return false;
  CEncodeApi::ParseSiteUrl(CStringEx(lpszSiteUrl), m_strServer, m_strSiteName);
  if (kx::signin::IsUsableLoginHost(m_strServer)) return true;
  KX_TRACE_ERROR("CSSOLoginCommon: the site URL names no usable host",
                 KX_NAMED("hostLength", m_strServer.GetLength()));
  return false;
}

void CSSOLoginCommon::EndDirectLogin() {
  if (!m_bRequesting || m_bCloseLater || !(m_bZJMode || m_bThirdPartyMode)) return;
  const bool thirdParty = m_bThirdPartyMode;
  m_bRequesting = FALSE;
  Report(thirdParty ? KXSSO_RESULT_THIRD_PARTY_CLOSED : KXSSO_RESULT_CANCELLED, nullptr,
         thirdParty ? kSSOTypeIdentityProvider : kSSOTypeIdentityService);
}

void CSSOLoginCommon::StartLogin(HWND hParent, const CStringEx& strUrl, const CStringEx& strLoginHost,
                                 bool bZJ, bool bThirdParty, bool bOAuth) {
  EndDirectLogin();
  ++m_nLoginSerial;
  m_bRequesting = TRUE;
  m_bError = FALSE;
  m_bCloseLater = FALSE;
  m_hParent = hParent;
  m_bZJMode = bZJ;
  m_bThirdPartyMode = bThirdParty;
  m_bOAuthLogin = bOAuth;
  m_strLoginHost = strLoginHost;
  m_strLoginUrl = strUrl;
  OwnDialogBy(hParent);
  BrowserNavigate(strUrl);
}

void CSSOLoginCommon::OwnDialogBy(HWND hParent) {
  const HWND dialog = GetCurrentHWND();
  if (dialog == nullptr || !::IsWindow(dialog)) return;
  // The owner of a window is always a top-level one, as when the dialog was made.
  const HWND owner = hParent != nullptr && ::IsWindow(hParent) ? ::GetAncestor(hParent, GA_ROOT) : nullptr;
  if (::GetWindow(dialog, GW_OWNER) == owner) return;
  KX_TRACE_DETAIL("CSSOLoginCommon::OwnDialogBy", KX_NAMED("owner", static_cast<const void*>(owner)));
  ::SetWindowLongPtrW(dialog, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

void CSSOLoginCommon::TakeOverLogin(CSSOLoginCommon& from) {
  KX_SCOPE("CSSOLoginCommon::TakeOverLogin");
  from.m_bRequesting = FALSE;
  m_strServer = from.m_strServer;
  m_strSiteName = from.m_strSiteName;
  StartLogin(from.m_hParent, CStringEx(from.m_strLoginUrl), CStringEx(from.m_strLoginHost), from.m_bZJMode,
             from.m_bThirdPartyMode, from.m_bOAuthLogin);
}

BOOL CSSOLoginCommon::Browser(HWND hParent, LPCWSTR lpszSiteUrl) {
  KX_SCOPE("CSSOLoginCommon::Browser", KX_VAR(lpszSiteUrl));
  if (!TakeSiteUrl(lpszSiteUrl)) return FALSE;
  CStringEx strSSOURL;
  strSSOURL.Format(L"https://%s/dispatcher/FederatedSSO.do?siteurl=%s&TYPE=KX&LO=%s&OS=%s",
                   m_strServer.GetString(), kx::siteapi::EscapeQueryValue(m_strSiteName.GetString()).c_str(),
                   LoginLocale().GetString(), OsWord());
  KX_TRACE_DETAIL("CSSOLoginCommon::Browser", KX_NAMED("strSSOURL.c_str()", strSSOURL.GetString()));
  StartLogin(hParent, strSSOURL, m_strServer, false, false, false);
  return TRUE;
}

BOOL CSSOLoginCommon::BrowserTvoOAuth(HWND hParent, LPCWSTR lpszSiteUrl) {
  KX_SCOPE("CSSOLoginCommon::BrowserTvoOAuth", KX_VAR(lpszSiteUrl));
  if (!TakeSiteUrl(lpszSiteUrl)) return FALSE;
  CStringEx url;
  url.Format(
      L"https://%s/dispatcher/FederatedSSO.do?siteurl=%s&TYPE=KX&LO=%s&OS=%s&tokenType=OAuth&clientId=%s",
      m_strServer.GetString(), kx::siteapi::EscapeQueryValue(m_strSiteName.GetString()).c_str(),
      LoginLocale().GetString(), OsWord(), kx::settings::kOAuthClientId);
  StartLogin(hParent, url, m_strServer, false, false, true);
  return TRUE;
}

bool CSSOLoginCommon::BrowseZJ(HWND hParent, LPCWSTR lpszSiteUrl, LPCWSTR lpszEmail) {
  KX_SCOPE("CSSOLoginCommon::BrowseZJ", KX_VAR(lpszSiteUrl));
  if (!TakeSiteUrl(lpszSiteUrl)) return false;
  CStringEx strZJUrl;
  strZJUrl.Format(L"https://%s/dispatcher/ZJAuthService.do?cmd=login&siteurl=%s&from=KX&locale=%s&email=%s",
                  m_strServer.GetString(), kx::siteapi::EscapeQueryValue(m_strSiteName.GetString()).c_str(),
                  LoginLocale().GetString(), EscapedEmail(lpszEmail).GetString());
  KX_TRACE_INFO("CSSOLoginCommon::BrowseZJ", KX_NAMED("strZJUrl.c_str()", strZJUrl.GetString()));
  StartLogin(hParent, strZJUrl, m_strServer, true, false, false);
  return true;
}

bool CSSOLoginCommon::BrowseZJOAuth(HWND hParent, LPCWSTR lpszSiteUrl, LPCWSTR lpszEmail) {
  KX_SCOPE("CSSOLoginCommon::BrowseZJOAuth", KX_VAR(lpszSiteUrl));
  if (!TakeSiteUrl(lpszSiteUrl)) return false;
  CStringEx url;
  url.Format(
      L"https://%s/dispatcher/ZJAuthService.do?cmd=login&tokenType=OAuth&clientId=%s&siteurl=%s&TYPE=KX"
      L"&from=KX&locale=%s&email=%s",
      m_strServer.GetString(), kx::settings::kOAuthClientId,
      kx::siteapi::EscapeQueryValue(m_strSiteName.GetString()).c_str(), LoginLocale().GetString(),
      EscapedEmail(lpszEmail).GetString());
  StartLogin(hParent, url, m_strServer, true, false, true);
  return true;
}

BOOL CSSOLoginCommon::BrowserThirdParty(HWND hParent, int nClientType, LPCWSTR lpszSiteUrl) {
  KX_SCOPE("CSSOLoginCommon::BrowserThirdParty", KX_VAR(nClientType), KX_VAR(lpszSiteUrl));
  CStringEx url;
  url.Format(
      L"https://%s/thirdparty/login?appType=WindowsDesktopApp&ClientType=%s&locale=%s&tavroClientID=%s"
      L"&tavroTokenType=OAuth&siteFullUrl=%s",
      kx::settings::kIdpLoginHost, ClientTypeName(nClientType), LoginLocale().GetString(),
      kx::settings::kOAuthClientId, L"");
  StartLogin(hParent, url, CStringEx(kx::settings::kIdpLoginHost), false, true, true);
  return TRUE;
}
