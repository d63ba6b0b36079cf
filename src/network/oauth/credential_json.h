// The JSON form of a stored OAuth credential: one object with "accessToken", "displayName",
// "email", "expireAtUTC", "refreshToken", "scope", "timeToLive" and "username", written by the
// styled writer (keys in ascending order). The save time is stored beside it, not in it. Other
// modules of the suite read and write the same text. Reentrant; any thread.
#pragma once

#include <string>

#include "network/credentials/token_info.h"

namespace kx::oauth {

std::string CredentialJson(const TokenInfo& tokenInfo);

// Reads the members of a credential text into the record; keys match without regard to letter
// case and fields without a member keep their values. False, with the record unchanged, when the
// text is not a JSON object.
bool ReadCredentialJson(const std::string& text, TokenInfo& tokenInfo);

}  // namespace kx::oauth
