// The cache's JSON document: the suite's keyed store layout under the member "key".
#include "siteapi/cache/data_cache_mgr.h"
#include "siteapi/config/keyed_json.h"

namespace {

constexpr char kKeyMember[] = "key";

}  // namespace

std::string DataCacheImpl::Serialize(const DataCacheMap& map) {
  return kx::siteapi::SerializeKeyed(map, &DataCacheEntry::expiryTime, kKeyMember,
                                     "DataCacheImpl::Serialize");
}

DataCacheMap DataCacheImpl::UnSerialize(const std::string& json) {
  return kx::siteapi::UnSerializeKeyed(json, &DataCacheEntry::expiryTime, kKeyMember,
                                       "DataCacheImpl::UnSerialize");
}
