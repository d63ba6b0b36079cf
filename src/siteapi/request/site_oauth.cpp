#include "siteapi/request/site_oauth.h"

#include "network/oauth/token_manager.h"

namespace kx::siteapi {

namespace {

std::shared_ptr<COAuthManager> Manager() { return COAuthManager::GetInstance(); }

}  // namespace

bool IsOAuthInUse() { return Manager()->IsSupportOAuth(); }
bool NeedsTokenFirst() { return Manager()->NeedRefreshTokenFirstly(); }
std::wstring SignedInSiteToken() { return Manager()->GetLoginedSiteAccessToken().GetString(); }
std::wstring TokenForUrl(const std::wstring& strUrl) {
  return Manager()->GetAccessToken(strUrl.c_str()).GetString();
}
bool IsSignedInSite(const std::wstring& strUrl) { return Manager()->IsLoginedSite(strUrl.c_str()); }
bool SaysTokenExpired(const std::wstring& strReply) {
  return Manager()->IsAccessTokenExpire(strReply.c_str());
}
void RequestTokenRefresh(std::function<void(long)> fnDone) {
  Manager()->RefreshAccessToken(std::move(fnDone));
}

}  // namespace kx::siteapi
