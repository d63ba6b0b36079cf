// A diagnostic check of every request the site clients send: warns (level 4) about an empty
// session ticket or a password parameter in the body. Never changes or stops the request.
// Any thread.
#pragma once

#include <windows.h>

class CCommItem {
 public:
  static void IsWrongRequest(const wchar_t* lpszUrl, const wchar_t* lpszBody, BOOL bIsXml);
};
