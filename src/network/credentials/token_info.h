// TokenInfo: one set of OAuth credentials for the user's site, as the login capture, the grant
// requests, the token manager and the credential store pass it around. A plain value; it may be
// copied and moved freely and used on any thread, one thread at a time.
#pragma once

#include <cstdint>
#include <string>

struct TokenInfo {
  TokenInfo() = default;
  TokenInfo(const TokenInfo&) = default;
  TokenInfo& operator=(const TokenInfo&) = default;
  // Take the texts over and leave the source's texts empty; the numbers are copied.
  TokenInfo(TokenInfo&& other) noexcept;
  TokenInfo& operator=(TokenInfo&& other) noexcept;
  ~TokenInfo() = default;

  // All texts are UTF-8.
  std::string m_strAccessToken;   // sent as the bearer token
  std::string m_strRefreshToken;  // empty when none is known
  std::string m_strUserName;
  std::string m_strScope;  // as the server sent it
  std::string m_strEmail;
  std::string m_strDisplayName;
  int64_t m_lSaveTimestamp = 0;    // UTC Unix seconds at which the token was obtained
  int64_t m_lExpireTimestamp = 0;  // UTC Unix seconds at which the access token expires
  int32_t m_iTimeToLive = 0;       // lifetime of the access token in seconds
};

// The ticket form of a record, which the login logic puts Base64-encoded into the ticket XML's
// "oauthdata" element: a JSON object with "access_token", "expires_in", "refresh_token", "scope"
// and "user_name", written by JsonCpp's styled writer (keys in ascending order, three-space
// indentation, a closing line feed). Empty texts are written as empty strings.
std::string TokenInfoToJson(const TokenInfo& info);
