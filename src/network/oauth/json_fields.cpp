#include "network/oauth/json_fields.h"

#include <exception>

#include "network/credentials/styled_json.h"

namespace kx::oauth {

namespace {

char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool JsonKeyEquals(const std::string& key, const char* pszFieldKey) {
  size_t i = 0;
  for (; i < key.size(); ++i) {
    if (pszFieldKey[i] == '\0' || AsciiLower(key[i]) != AsciiLower(pszFieldKey[i])) return false;
  }
  return pszFieldKey[i] == '\0';
}

bool ParseJsonObject(const std::string& text, Json::Value& object) {
  // The reader throws on some texts that come from outside, nesting too deep among them.
  try {
    return kx::json::ParseText(text, object) && object.isObject();
  } catch (const std::exception&) {
    object = Json::Value();
    return false;
  }
}

std::string JsonText(const Json::Value& value) {
  if (value.isString() || value.isNumeric() || value.isBool()) return value.asString();
  return {};
}

int32_t JsonInt32(const Json::Value& value) {
  if (value.isInt64()) return static_cast<int32_t>(value.asInt64());
  if (value.isUInt64()) return static_cast<int32_t>(value.asUInt64());
  return 0;
}

}  // namespace kx::oauth
