// The file's JSON document.
#include "foundation/trace/trace.h"
#include "network/credentials/styled_json.h"
#include "siteapi/config/feature_config_utils.h"

namespace {

constexpr char kSiteMember[] = "site";
constexpr char kTimestampMember[] = "timestamp";
constexpr char kValueMember[] = "value";

std::string StringMember(const Json::Value& element, const char* name) {
  return element.isMember(name) && element[name].isString() ? element[name].asString() : std::string();
}

}  // namespace

std::string FeatureConfigUtils::Serialize(const FeatureConfigMap& map) {
  std::string text;
  try {
    Json::Value root;
    for (const auto& [key, entry] : map) {
      Json::Value item(Json::objectValue);
      item[kSiteMember] = key;
      item[kValueMember] = entry.value;
      item[kTimestampMember] = static_cast<Json::Int64>(entry.timestamp);
      root.append(item);
    }
    text = kx::json::StyledText(root);
  } catch (...) {
    KX_TRACE_ERROR("FeatureConfigUtils::Serialize", KX_NAMED(nullptr, "meet exception"));
  }
  return text;
}

FeatureConfigMap FeatureConfigUtils::UnSerialize(const std::string& json) {
  FeatureConfigMap map;
  try {
    Json::Value root;
    if (!kx::json::ParseText(json, root)) return map;
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
      const Json::Value& element = root[i];
      const Json::Value& timestamp =
          element.isMember(kTimestampMember) ? element[kTimestampMember] : Json::Value();
      FeatureConfigEntry entry{StringMember(element, kValueMember),
                               timestamp.isInt64() ? timestamp.asInt64() : 0};
      map[StringMember(element, kSiteMember)] = std::move(entry);
    }
  } catch (...) {
    KX_TRACE_ERROR("FeatureConfigUtils::UnSerialize", KX_NAMED(nullptr, "meet exception"));
  }
  return map;
}
