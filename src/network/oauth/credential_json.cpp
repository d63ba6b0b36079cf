#include "network/oauth/credential_json.h"

#include <cstdlib>

#include "network/credentials/styled_json.h"
#include "network/oauth/json_fields.h"

namespace kx::oauth {

namespace {

void SetTimeToLive(const Json::Value& value, TokenInfo& info) {
  // Some writers stored the lifetime as a decimal text.
  info.m_iTimeToLive = value.isString() ? static_cast<int32_t>(std::strtoll(value.asCString(), nullptr, 10))
                                        : JsonInt32(value);
}

void SetExpireAt(const Json::Value& value, TokenInfo& info) {
  if (value.isInt64()) info.m_lExpireTimestamp = value.asInt64();
}

constexpr JsonField<TokenInfo> kCredentialFields[] = {
    {"accessToken", [](const Json::Value& v, TokenInfo& info) { info.m_strAccessToken = JsonText(v); }},
    {"refreshToken", [](const Json::Value& v, TokenInfo& info) { info.m_strRefreshToken = JsonText(v); }},
    {"scope", [](const Json::Value& v, TokenInfo& info) { info.m_strScope = JsonText(v); }},
    {"username", [](const Json::Value& v, TokenInfo& info) { info.m_strUserName = JsonText(v); }},
    {"email", [](const Json::Value& v, TokenInfo& info) { info.m_strEmail = JsonText(v); }},
    {"displayName", [](const Json::Value& v, TokenInfo& info) { info.m_strDisplayName = JsonText(v); }},
    {"timeToLive", SetTimeToLive},
    {"expireAtUTC", SetExpireAt},
};

}  // namespace

std::string CredentialJson(const TokenInfo& tokenInfo) {
  Json::Value root(Json::objectValue);
  root["accessToken"] = tokenInfo.m_strAccessToken;
  root["refreshToken"] = tokenInfo.m_strRefreshToken;
  root["timeToLive"] = Json::Int(tokenInfo.m_iTimeToLive);
  root["expireAtUTC"] = Json::Int64(tokenInfo.m_lExpireTimestamp);
  root["scope"] = tokenInfo.m_strScope;
  root["username"] = tokenInfo.m_strUserName;
  root["displayName"] = tokenInfo.m_strDisplayName;
  root["email"] = tokenInfo.m_strEmail;
  return kx::json::StyledText(root);
}

bool ReadCredentialJson(const std::string& text, TokenInfo& tokenInfo) {
  Json::Value root;
  if (!ParseJsonObject(text, root)) return false;
  ReadJsonFields(root, kCredentialFields, tokenInfo);
  return true;
}

}  // namespace kx::oauth
