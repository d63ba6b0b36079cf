// COAuthApiResponseCheck: reading the replies of the OAuth endpoints and of the site probe.
// Stateless; any thread. The XML reader initialises COM for the calling thread when needed.
#pragma once

#include <windows.h>

#include <string>

#include "network/oauth/oauth_api_result.h"

class COAuthApiResponseCheck {
 public:
  COAuthApiResponseCheck() = delete;

  // The result of a token reply (a JSON object): "error", "message", "access_token",
  // "refresh_token", "scope", "user_name" and "expires_in", keys matched without regard to letter
  // case. The save time is now, the expiry time now plus the lifetime. A reply that is not a JSON
  // object gives an empty result (traced by its length only).
  static OAuthApiResult ParseResponse(const wchar_t* lpszResponse);

  // The code of an OAuth error text, compared in lower case; E_FAIL for any other text.
  static int ErrorCode2HResult(const std::string& strErrorCode);
  static constexpr int kInvalidSiteUrl = -11;
  static constexpr int kAccountDeactivated = -20;
  static constexpr int kInvalidUserNameOrPassword = -33;
  static constexpr int kAccountLocked = -35;
  static constexpr int kPasswordReset = -36;
  static constexpr int kPasswordMustChange = -37;
  static constexpr int kInvalidClientId = -41;
  static constexpr int kUnsupportedGrantType = -42;
  static constexpr int kInvalidSessionTicket = -43;

  // The stored password is known to be wrong: invalid user name or password, account locked,
  // password reset, expired or to be changed.
  static bool IsPasswordInvalid(const OAuthApiResult& result);

  // The site's feature configuration says that desktop clients may use OAuth:
  // "Config/IsSupportDesktopOAuth" below the root is "true" or "1" (either case).
  static BOOL IsSiteSupportOAuth(const wchar_t* lpszResponse);
};
