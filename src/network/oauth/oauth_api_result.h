// OAuthApiResult: the result of one OAuth token request. A plain value; any thread, one at a time.
#pragma once

#include <string>

#include "network/credentials/token_info.h"

struct OAuthApiResult {
  std::string m_strError;    // the reply's "error" text (UTF-8); empty on success
  std::string m_strMessage;  // the reply's "message" text (UTF-8)
  TokenInfo m_Info;          // the tokens and times of the reply
};
