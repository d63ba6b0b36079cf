// The cache's JSON document.
#include "foundation/trace/trace.h"
#include "network/credentials/styled_json.h"
#include "siteapi/cache/data_cache_mgr.h"

namespace {

constexpr char kKeyMember[] = "key";
constexpr char kTimestampMember[] = "timestamp";
constexpr char kValueMember[] = "value";

std::string StringMember(const Json::Value& element, const char* name) {
  return element.isMember(name) && element[name].isString() ? element[name].asString() : std::string();
}

}  // namespace

std::string DataCacheImpl::Serialize(const DataCacheMap& map) {
  std::string text;
  try {
    Json::Value root;
    for (const auto& [key, entry] : map) {
      Json::Value item(Json::objectValue);
      item[kKeyMember] = key;
      item[kValueMember] = entry.value;
      item[kTimestampMember] = static_cast<Json::Int64>(entry.expiryTime);
      root.append(item);
    }
    text = kx::json::StyledText(root);
  } catch (...) {
    KX_TRACE_ERROR("DataCacheImpl::Serialize", KX_NAMED(nullptr, "meet exception"));
  }
  return text;
}

DataCacheMap DataCacheImpl::UnSerialize(const std::string& json) {
  DataCacheMap map;
  try {
    Json::Value root;
    if (!kx::json::ParseText(json, root)) return map;
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
      const Json::Value& element = root[i];
      const Json::Value& timestamp =
          element.isMember(kTimestampMember) ? element[kTimestampMember] : Json::Value();
      map[StringMember(element, kKeyMember)] =
          DataCacheEntry{StringMember(element, kValueMember), timestamp.isInt64() ? timestamp.asInt64() : 0};
    }
  } catch (...) {
    KX_TRACE_ERROR("DataCacheImpl::UnSerialize", KX_NAMED(nullptr, "meet exception"));
  }
  return map;
}
