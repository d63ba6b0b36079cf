#include "network/oauth/oauth_grant_body.h"

#include "network/http/url_host.h"

namespace kx::oauth {

namespace {

CStringEx Joined(CUrlHost& builder) {
  CStringEx strBody;
  builder.GetUrl(strBody);
  return strBody;
}

}  // namespace

CStringEx RefreshTokenGrantBody(const wchar_t* lpszClientId, const wchar_t* lpszRefreshToken) {
  CUrlHost builder;
  builder.SetQuery(L"grant_type", L"refresh_token");
  builder.AddParam(L"client_id", lpszClientId);
  builder.AddParam(L"refresh_token", lpszRefreshToken);
  return Joined(builder);
}

CStringEx PasswordGrantBody(const wchar_t* lpszClientId, const wchar_t* lpszPassword,
                            const wchar_t* lpszSiteName, const wchar_t* lpszUserName) {
  CUrlHost builder;
  builder.SetQuery(L"grant_type", L"password");
  builder.AddParam(L"client_id", lpszClientId);
  builder.AddParam(L"password", lpszPassword);
  builder.AddParam(L"site", lpszSiteName);
  builder.AddParam(L"username", lpszUserName);
  return Joined(builder);
}

CStringEx SessionTicketSwapBody(const wchar_t* lpszSessionTicket, const wchar_t* lpszClientId,
                                const wchar_t* lpszSiteName) {
  CUrlHost builder;
  builder.SetQuery(L"sk", lpszSessionTicket);
  builder.AddParam(L"client_id", lpszClientId);
  builder.AddParam(L"site", lpszSiteName);
  return Joined(builder);
}

CStringEx SiteProbeBody() {
  CUrlHost builder;
  builder.SetQuery(L"AT", L"GC");
  builder.AddParam(L"TYPE", L"KX");
  return Joined(builder);
}

}  // namespace kx::oauth
