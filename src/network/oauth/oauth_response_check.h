// COAuthResponseCheck: recognises a site API reply that says the access token has expired or was
// rejected. Stateless; any thread. The XML reader initialises COM for the calling thread when
// needed.
#pragma once

#include <windows.h>

class COAuthResponseCheck {
 public:
  COAuthResponseCheck() = delete;

  // True when the reply's "serv:header/serv:response/serv:exceptionID" is "050007", its root's
  // "Reason" is "BadAccessToken" or "AccessTokenExpired" (either case), or the raw text holds
  // "code":401000 or "errorCode":"000100". A reply that is not XML is tested for the last two only.
  static bool IsAccessTokenExpire(const wchar_t* lpszResponse);
};
