// The site clients' view of the process-wide OAuth manager: whether OAuth is in use, which token a
// request carries, and the refresh. Every function asks the manager anew; any thread, unless noted.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace kx::siteapi {

// The user's sign-in uses OAuth.
bool IsOAuthInUse();
// The token must be refreshed before a request is sent (none yet, or about to expire).
bool NeedsTokenFirst();
// The signed-in site's access token. User-interface thread (the first call arms the manager's
// periodic check there).
std::wstring SignedInSiteToken();
// The token to send to that URL: the signed-in site's, or the identity-service token for another
// site. User-interface thread.
std::wstring TokenForUrl(const std::wstring& strUrl);
// The URL's host is the signed-in site's server.
bool IsSignedInSite(const std::wstring& strUrl);
// The reply says that the access token has expired or was rejected.
bool SaysTokenExpired(const std::wstring& strReply);
// Starts or joins a refresh; fnDone runs once on the manager's worker thread with its result.
void RequestTokenRefresh(std::function<void(long)> fnDone);

}  // namespace kx::siteapi
