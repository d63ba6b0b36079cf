// Reading the members of the module's keyed JSON objects (the stored credential and the token
// reply) into a record: every member whose key matches a field's key without regard to letter case
// sets that field; other members are ignored, fields without a member keep their values.
// Reentrant; any thread.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

namespace kx::oauth {

template <class Record>
struct JsonField {
  const char* m_pszKey;
  void (*m_pfnSet)(const Json::Value& value, Record& record);
};

bool JsonKeyEquals(const std::string& key, const char* pszFieldKey);

template <class Record, size_t N>
void ReadJsonFields(const Json::Value& object, const JsonField<Record> (&fields)[N], Record& record) {
  for (auto member = object.begin(); member != object.end(); ++member) {
    const std::string key = member.name();
    for (const JsonField<Record>& field : fields) {
      if (JsonKeyEquals(key, field.m_pszKey)) field.m_pfnSet(*member, record);
    }
  }
}

// Parses UTF-8 JSON text whose value is an object; false for any other text or value.
bool ParseJsonObject(const std::string& text, Json::Value& object);

// A string as it is, a number or a truth value in its text form, anything else empty.
std::string JsonText(const Json::Value& value);
// An integer (32 or 64 bits, cut to 32); anything else 0.
int32_t JsonInt32(const Json::Value& value);

}  // namespace kx::oauth
