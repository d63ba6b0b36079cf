// The cache key of a request.
#include "siteapi/cache/local_http_cache.h"

namespace {

// Parameters that differ between two calls of the same request.
constexpr const wchar_t* kVolatileParams[] = {L"&trackingID", L"&clientversion"};

}  // namespace

// With the name "&trackingID", "a=1&trackingID=7&b=2" has start 3 and end 16, so the piece is
// "&trackingID=7" and "a=1&b=2" remains.
void LocalHttpCache::removeParam(CStringEx& strParams, const wchar_t* lpszName) {
  if (!lpszName || !*lpszName) return;
  const int start = strParams.Find(lpszName);
  if (start < 0) return;
  // The search starts one past the name's own "&"; from start itself it would find that one and
  // the piece would be empty.
  const int end = strParams.Find(L'&', start + 1);
  const CStringEx piece = end < 0 ? strParams.Mid(start) : strParams.Mid(start, end - start);
  strParams.Replace(piece.GetString(), L"");
}

// "host/featureconfig.php?x=1" with "AT=GC&clientversion=9" gives "host/featureconfig.php_AT=GC".
CStringEx LocalHttpCache::makeKey(const CStringEx& strUrl, const CStringEx& strParams) {
  const int query = strUrl.Find(L'?');
  const CStringEx strUrlPart = query < 0 ? strUrl : strUrl.Left(query);
  CStringEx strCleaned = strParams;
  for (const wchar_t* name : kVolatileParams) removeParam(strCleaned, name);
  CStringEx key;
  key.Format(L"%s_%s", strUrlPart.GetString(), strCleaned.GetString());
  return key;
}
