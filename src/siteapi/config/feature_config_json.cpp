// The file's JSON document: the suite's keyed store layout under the member "site".
#include "siteapi/config/feature_config_utils.h"
#include "siteapi/config/keyed_json.h"

namespace {

constexpr char kSiteMember[] = "site";

}  // namespace

std::string FeatureConfigUtils::Serialize(const FeatureConfigMap& map) {
  return kx::siteapi::SerializeKeyed(map, &FeatureConfigEntry::timestamp, kSiteMember,
                                     "FeatureConfigUtils::Serialize");
}

FeatureConfigMap FeatureConfigUtils::UnSerialize(const std::string& json) {
  return kx::siteapi::UnSerializeKeyed(json, &FeatureConfigEntry::timestamp, kSiteMember,
                                       "FeatureConfigUtils::UnSerialize");
}
