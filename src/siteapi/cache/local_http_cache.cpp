// The table of cacheable requests, and storing and looking up their replies.
#include "siteapi/cache/local_http_cache.h"

#include <memory>
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "siteapi/cache/data_cache_mgr.h"

namespace {

// Rows are tried from the top and the first match supplies the lifetime, so where two rows could
// match one request their order matters.
constexpr CacheableRequest kCacheableRequests[] = {
    {L"featureconfig.php", L"AT=GC", 10},
    {L"TVOService/XMLService", L"java:com.tavro.service.binding.ep.GetSiteType", 10},
};

const CacheableRequest* MatchingRow(const CStringEx& strUrl, const CStringEx& strParams) {
  for (const CacheableRequest& row : kCacheableRequests) {
    // Find gives -1 for no match and 0 for a match at the very start, hence >= 0. Both texts must
    // occur: a featureconfig.php URL with the parameters "AT=GX" misses the first row.
    if (strUrl.Find(row.api) >= 0 && strParams.Find(row.param) >= 0) return &row;
  }
  return nullptr;
}

// A key holds a request's body, which may carry a ticket: it is traced only made safe.
CStringEx KeyForTrace(const CStringEx& key) { return CEncodeApi::MaskLogText(CP_UTF8, key.GetString()); }

}  // namespace

bool LocalHttpCache::isCacheable(const CStringEx& strUrl, const CStringEx& strParams) {
  return MatchingRow(strUrl, strParams) != nullptr;
}

// An unmatched request also gets 10, so the result does not tell whether the request is cacheable;
// ask isCacheable for that.
int LocalHttpCache::getCacheMinutes(const CStringEx& strUrl, const CStringEx& strParams) {
  const CacheableRequest* row = MatchingRow(strUrl, strParams);
  return row ? row->minutes : kDefaultMinutes;
}

void LocalHttpCache::setData(const CStringEx& strUrl, const CStringEx& strParams, const CStringEx& strValue) {
  // The same test opens getData, so both sides agree on which requests ever reach the cache.
  if (!isCacheable(strUrl, strParams)) return;
  const CStringEx key = makeKey(strUrl, strParams);
  KX_TRACE_DETAIL("LocalHttpCache::setData", KX_NAMED("(LPCTSTR)key", KeyForTrace(key).GetString()),
                  KX_NAMED("cacheValue.GetLength()", strValue.GetLength()));
  // With no cache instance the reply is dropped, and as the method returns nothing the caller is
  // not told.
  if (const std::shared_ptr<IDataCacheMgr> cache = DataCacheImpl::getInstance()) {
    cache->setData(key.GetString(), strValue.GetString(), getCacheMinutes(strUrl, strParams));
  }
}

BOOL LocalHttpCache::getData(const CStringEx& strUrl, const CStringEx& strParams, CStringEx& strValue) {
  if (!isCacheable(strUrl, strParams)) return FALSE;
  const CStringEx key = makeKey(strUrl, strParams);
  if (const std::shared_ptr<IDataCacheMgr> cache = DataCacheImpl::getInstance()) {
    std::wstring cacheValue;
    // The call's own result is not looked at: a lookup that leaves cacheValue empty empties
    // strValue below, and the length test then gives FALSE.
    cache->getData(key.GetString(), cacheValue);
    strValue = cacheValue.c_str();
  }
  KX_TRACE_DETAIL("LocalHttpCache::getData", KX_NAMED("(LPCTSTR)key", KeyForTrace(key).GetString()),
                  KX_NAMED("cacheValue.GetLength()", strValue.GetLength()));
  return strValue.GetLength() > 0 ? TRUE : FALSE;
}
