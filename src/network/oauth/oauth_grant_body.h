// The form bodies of the OAuth grant requests and of the site probe. The first pair is the raw
// query; the others follow in ascending order of their names, and a pair with an empty value is
// left out. Every value is form-encoded as UTF-8 (CUrlHost). A swap without a session ticket is
// the bare "sk=", which the site refuses as an invalid ticket. Reentrant; any thread.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

namespace kx::oauth {

// grant_type=refresh_token&client_id=..&refresh_token=..
CStringEx RefreshTokenGrantBody(const wchar_t* lpszClientId, const wchar_t* lpszRefreshToken);
// grant_type=password&client_id=..&password=..&site=..&username=..
CStringEx PasswordGrantBody(const wchar_t* lpszClientId, const wchar_t* lpszPassword,
                            const wchar_t* lpszSiteName, const wchar_t* lpszUserName);
// sk=..&client_id=..&site=..
CStringEx SessionTicketSwapBody(const wchar_t* lpszSessionTicket, const wchar_t* lpszClientId,
                                const wchar_t* lpszSiteName);
// AT=GC&TYPE=KX
CStringEx SiteProbeBody();

}  // namespace kx::oauth
