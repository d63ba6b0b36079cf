// LocalHttpCache: which site requests are worth keeping in the suite's shared cache
// (data_cache_mgr.h), under which key and for how long, and the storing and looking up of their
// replies. A request is cacheable when a row of the table matches: its API text occurs in the URL
// and its parameter text in the parameters (or body), both case-sensitive.
//
// Static operations over a constant table; any thread.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

struct CacheableRequest {
  const wchar_t* api;    // found in the request URL
  const wchar_t* param;  // found in the request parameters or body
  int minutes;           // lifetime of a cached reply
};

class LocalHttpCache {
 public:
  LocalHttpCache() = delete;

  // Keeps the reply of a cacheable request for its row's minutes; any other request is ignored.
  static void setData(const CStringEx& strUrl, const CStringEx& strParams, const CStringEx& strValue);
  // TRUE when a non-empty reply of the request is cached; it is then in strValue (which is left as
  // it was when there is no cache at all).
  static BOOL getData(const CStringEx& strUrl, const CStringEx& strParams, CStringEx& strValue);

  static bool isCacheable(const CStringEx& strUrl, const CStringEx& strParams);
  // The first matching row's minutes, else the default lifetime.
  static int getCacheMinutes(const CStringEx& strUrl, const CStringEx& strParams);
  // The URL up to its "?", "_", and the parameters without their "&trackingID=..." and
  // "&clientversion=..." parts, which change from call to call; a first parameter (without a
  // leading "&") stays.
  static CStringEx makeKey(const CStringEx& strUrl, const CStringEx& strParams);
  // Removes every occurrence of the piece from "&NAME" up to the next "&" (or the end).
  static void removeParam(CStringEx& strParams, const wchar_t* lpszName);

  static constexpr int kDefaultMinutes = 10;
};
