// The suite's keyed JSON stores, the feature-configuration file and the shared data cache: an array
// of {KEY: key, "timestamp": seconds, "value": text} objects in the styled writer's layout (other
// modules of the suite read and write the same texts). Only the key's member name differs.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <map>
#include <string>

#include "network/credentials/styled_json.h"

namespace kx::siteapi {

namespace keyed_json {

// The member's text, empty when it is missing or not a string.
std::string StringMember(const Json::Value& element, const char* name);
// The member's 64-bit integer, 0 when it is missing or not one.
int64_t IntegerMember(const Json::Value& element, const char* name);
// The one error line of a store whose text could not be made or read; `where` names the operation.
void TraceFailure(const char* where);

inline constexpr char kTimestampMember[] = "timestamp";
inline constexpr char kValueMember[] = "value";

}  // namespace keyed_json

// The store's text of a map of entries that hold `value` and the time member `time`; empty when
// it could not be made.
template <class Entry>
std::string SerializeKeyed(const std::map<std::string, Entry>& map, int64_t Entry::* time,
                           const char* keyMember, const char* where) {
  try {
    Json::Value root;
    for (const auto& [key, entry] : map) {
      Json::Value item(Json::objectValue);
      item[keyMember] = key;
      item[keyed_json::kValueMember] = entry.value;
      item[keyed_json::kTimestampMember] = static_cast<Json::Int64>(entry.*time);
      root.append(item);
    }
    return kx::json::StyledText(root);
  } catch (...) {
    keyed_json::TraceFailure(where);
    return {};
  }
}

// The map read from a store's text; what could be read of a text of another shape (a later
// element with the same key wins; one without an integer time has time 0).
template <class Entry>
std::map<std::string, Entry> UnSerializeKeyed(const std::string& json, int64_t Entry::* time,
                                              const char* keyMember, const char* where) {
  std::map<std::string, Entry> map;
  try {
    Json::Value root;
    if (!kx::json::ParseText(json, root)) return map;
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
      const Json::Value& element = root[i];
      Entry entry{};
      entry.value = keyed_json::StringMember(element, keyed_json::kValueMember);
      entry.*time = keyed_json::IntegerMember(element, keyed_json::kTimestampMember);
      map[keyed_json::StringMember(element, keyMember)] = std::move(entry);
    }
  } catch (...) {
    keyed_json::TraceFailure(where);
  }
  return map;
}

}  // namespace kx::siteapi
