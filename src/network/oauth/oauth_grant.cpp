// The token endpoint's grants, the session-ticket swap and the site probe: blocking form posts on
// an OAuth worker thread.
#include <memory>
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "kxsso/settings.h"
#include "network/credentials/sibling_module.h"
#include "network/http/tvo_ql3_url_object.h"
#include "network/oauth/oauth_api_response_check.h"
#include "network/oauth/oauth_grant_body.h"
#include "network/oauth/oauth_registry.h"
#include "network/oauth/token_manager.h"
#include "platform/bstr.h"

namespace {

using kx::oauth::CSessionEventLock;

constexpr wchar_t kTokenPath[] = L"/authorization/oauth/token";
constexpr wchar_t kSwapPath[] = L"/authorization/oauth/swap/sk";
constexpr wchar_t kProbePage[] = L"/featureconfig.php";
constexpr int kFormBody = 0;

constexpr char kInvalidRefreshToken[] = "invalid_refresh_token";
constexpr char kInvalidUserNameOrPassword[] = "invalid_username_or_password";

struct CSite {
  CStringEx strServer;
  CStringEx strSiteName;
  bool bValid = false;
};

CSite SiteOf(const CStringEx& strSiteUrl) {
  CSite site;
  site.bValid = CEncodeApi::ParseSiteUrl(strSiteUrl, site.strServer, site.strSiteName) != FALSE;
  return site;
}

// The server followed by the path, without a scheme: the request object sends it over HTTPS.
CStringEx EndpointUrl(const CSite& site, const wchar_t* lpszPath) {
  CStringEx strUrl = site.strServer;
  strUrl += lpszPath;
  return strUrl;
}

void TraceResult(const char* lpszOperation, const OAuthApiResult& apiResult) {
  KX_TRACE_DETAIL(lpszOperation, KX_NAMED("apiResult.m_strError.c_str()", apiResult.m_strError),
                  KX_NAMED("apiResult.m_strMessage.c_str()", apiResult.m_strMessage));
}

OAuthApiResult Refused(const char* lpszError) {
  OAuthApiResult result;
  result.m_strError = lpszError;
  return result;
}

}  // namespace

HRESULT COAuthManager::OAuthApiCall(const wchar_t* lpszUrl, const wchar_t* lpszBody,
                                    std::wstring& strResponse) {
  KX_SCOPE("COAuthManager::OAuthApiCall", KX_VAR(lpszUrl));
  const auto request = std::make_shared<KXNetwork::CTvoQL3URLObject>();
  const kx::platform::CComBSTR bstrUrl(lpszUrl);
  const kx::platform::CComBSTR bstrBody(lpszBody);
  request->Get(bstrUrl, bstrBody, kFormBody);
  kx::platform::CComBSTR bstrReply;
  request->GetResponse(bstrReply.Put());
  strResponse.assign(bstrReply.Get() ? bstrReply.Get() : L"", bstrReply.Length());
  KX_TRACE_DETAIL("COAuthManager::OAuthApiCall", KX_NAMED("strResponse.length()", strResponse.length()));
  return strResponse.empty() ? E_FAIL : S_OK;
}

OAuthApiResult COAuthManager::RefreshAccessTokenByRefreshToken(const CStringEx& strSiteUrl,
                                                               CRefreshByTokenOutcome& outcome) {
  KX_SCOPE("COAuthManager::RefreshAccessTokenByRefreshToken");
  outcome = {};
  CSessionEventLock lock(m_lpszRefreshByTokenEventName);
  // The grant goes on after the wait whether or not the event was obtained; the event is set
  // when it ends either way.
  if (lock.Acquire(m_dwRefreshByTokenWait) == CSessionEventLock::EResult::kTimedOut) {
    KX_TRACE_WARNING("COAuthManager::RefreshAccessTokenByRefreshToken: going on without the event");
  }
  struct CGiveBack {
    CSessionEventLock& lock;
    ~CGiveBack() { lock.ReleaseAnyway(); }
  } giveBack{lock};

  // The refresh token is read from the registry: another process may have stored a new one.
  const CSite site = SiteOf(strSiteUrl);
  TokenInfo stored;
  __int64 n64SaveTime = 0;
  if (site.bValid) COAuthRegistry::LoadForSite(site.strServer, site.strSiteName, stored, n64SaveTime);
  if (stored.m_strRefreshToken.empty()) {
    KX_TRACE_DETAIL("strRefreshToken is empty");
    return Refused(kInvalidRefreshToken);
  }
  outcome.strSentRefreshToken.SetUtf8(stored.m_strRefreshToken.c_str());

  const CStringEx strBody =
      kx::oauth::RefreshTokenGrantBody(kx::settings::kOAuthClientId, outcome.strSentRefreshToken);
  std::wstring strResponse;
  OAuthApiCall(EndpointUrl(site, kTokenPath), strBody, strResponse);
  OAuthApiResult apiResult = COAuthApiResponseCheck::ParseResponse(strResponse.c_str());
  TraceResult("COAuthManager::RefreshAccessTokenByRefreshToken", apiResult);
  // Stored while the event is still ours: whoever takes it next reads the new refresh token, not
  // the one this grant has just spent.
  outcome.bStored = SaveTokenData(apiResult, strSiteUrl);
  return apiResult;
}

OAuthApiResult COAuthManager::RefreshAccessTokenByUserNamePassword(const CStringEx& strSiteUrl) {
  KX_SCOPE("COAuthManager::RefreshAccessTokenByUserNamePassword");
  const CStringEx strUserName = m_pDataModel->GetUserName();
  const CStringEx strPassword = m_pDataModel->GetPassword();
  if (strPassword.GetLength() == 0) {
    // Perhaps only unreadable just now: the stored password stays.
    KX_TRACE_DETAIL("Password is empty");
    return Refused(kInvalidUserNameOrPassword);
  }
  if (strUserName.GetLength() == 0) {
    // The site would refuse the pair, but the password is not known to be wrong.
    KX_TRACE_DETAIL("UserName is empty");
    return Refused(kInvalidUserNameOrPassword);
  }
  if (strPassword == kWrongPasswordSentinel) {
    KX_TRACE_DETAIL("Password is predefined error password");
    KX_TRACE_DETAIL("Invalid Password, need clear password");
    m_pDataModel->ClearRegistryPassword();
    return Refused(kInvalidUserNameOrPassword);
  }
  return RefreshAccessTokenByUserNamePassword(strSiteUrl, strUserName, strPassword);
}

OAuthApiResult COAuthManager::RefreshAccessTokenByUserNamePassword(const CStringEx& strSiteUrl,
                                                                   const wchar_t* lpszUserName,
                                                                   const wchar_t* lpszPassword) {
  KX_SCOPE("COAuthManager::RefreshAccessTokenByUserNamePassword");
  if (!lpszUserName || !lpszPassword) return {};
  const CSite site = SiteOf(strSiteUrl);
  const CStringEx strBody = kx::oauth::PasswordGrantBody(kx::settings::kOAuthClientId, lpszPassword,
                                                         site.strSiteName, lpszUserName);
  std::wstring strResponse;
  OAuthApiCall(EndpointUrl(site, kTokenPath), strBody, strResponse);
  OAuthApiResult apiResult = COAuthApiResponseCheck::ParseResponse(strResponse.c_str());
  TraceResult("COAuthManager::RefreshAccessTokenByUserNamePassword", apiResult);
  // The site's verdict on the password, not a failed request, is what clears it.
  if (COAuthApiResponseCheck::IsPasswordInvalid(apiResult)) {
    KX_TRACE_DETAIL("Invalid Password, need clear password");
    m_pDataModel->ClearRegistryPassword();
  }
  return apiResult;
}

OAuthApiResult COAuthManager::RefreshAccessTokenByEmbedBrowser(const CStringEx& strSiteUrl) {
  KX_SCOPE("COAuthManager::RefreshAccessTokenByEmbedBrowser");
  OAuthApiResult apiResult;
  // The sibling stays loaded until its reply is parsed.
  kx::network::SiblingGetOAuthTokenByEmbedBrowser(strSiteUrl, [&apiResult](const std::wstring& strReply) {
    CStringEx strJson(strReply.c_str());
    CEncodeApi::Base64DecodeUtf8(strJson);
    apiResult = COAuthApiResponseCheck::ParseResponse(strJson);
    TraceResult("COAuthManager::RefreshAccessTokenByEmbedBrowser", apiResult);
  });
  return apiResult;
}

OAuthApiResult COAuthManager::SwapSessionTicket(const CStringEx& strSiteUrl,
                                                const CStringEx& strSessionTicket) {
  KX_SCOPE("COAuthManager::SwapSessionTicket");
  const CSite site = SiteOf(strSiteUrl);
  const CStringEx strBody =
      kx::oauth::SessionTicketSwapBody(strSessionTicket, kx::settings::kOAuthClientId, site.strSiteName);
  std::wstring strResponse;
  OAuthApiCall(EndpointUrl(site, kSwapPath), strBody, strResponse);
  OAuthApiResult apiResult = COAuthApiResponseCheck::ParseResponse(strResponse.c_str());
  TraceResult("COAuthManager::SwapSessionTicket", apiResult);
  return apiResult;
}

BOOL COAuthManager::CheckSiteSupportOAuth(const CStringEx& strSiteUrl) {
  KX_SCOPE("COAuthManager::CheckSiteSupportOAuth");
  CStringEx strUrl = strSiteUrl;
  if (!CEncodeApi::GetHttpsSiteUrl(strUrl)) {
    KX_TRACE_WARNING("CKXGetURLAPIVersion::GetSiteVersion: CheckURL failed, site was invalid!\n");
    return FALSE;
  }
  strUrl += kProbePage;
  std::wstring strResponse;
  OAuthApiCall(strUrl, kx::oauth::SiteProbeBody(), strResponse);
  const BOOL bSupportOAuth = COAuthApiResponseCheck::IsSiteSupportOAuth(strResponse.c_str());
  KX_TRACE_DETAIL("COAuthManager::CheckSiteSupportOAuth", KX_VAR(bSupportOAuth));
  return bSupportOAuth;
}
