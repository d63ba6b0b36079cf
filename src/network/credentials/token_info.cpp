#include "network/credentials/token_info.h"

#include <json/json.h>

#include <utility>

#include "network/credentials/styled_json.h"

namespace {

std::string TakeText(std::string& text) noexcept {
  std::string taken = std::move(text);
  text.clear();  // a moved-from string is only valid, not necessarily empty
  return taken;
}

}  // namespace

TokenInfo::TokenInfo(TokenInfo&& other) noexcept
    : m_strAccessToken(TakeText(other.m_strAccessToken)),
      m_strRefreshToken(TakeText(other.m_strRefreshToken)),
      m_strUserName(TakeText(other.m_strUserName)),
      m_strScope(TakeText(other.m_strScope)),
      m_strEmail(TakeText(other.m_strEmail)),
      m_strDisplayName(TakeText(other.m_strDisplayName)),
      m_lSaveTimestamp(other.m_lSaveTimestamp),
      m_lExpireTimestamp(other.m_lExpireTimestamp),
      m_iTimeToLive(other.m_iTimeToLive) {}

TokenInfo& TokenInfo::operator=(TokenInfo&& other) noexcept {
  if (this == &other) return *this;
  m_strAccessToken = TakeText(other.m_strAccessToken);
  m_strRefreshToken = TakeText(other.m_strRefreshToken);
  m_strUserName = TakeText(other.m_strUserName);
  m_strScope = TakeText(other.m_strScope);
  m_strEmail = TakeText(other.m_strEmail);
  m_strDisplayName = TakeText(other.m_strDisplayName);
  m_lSaveTimestamp = other.m_lSaveTimestamp;
  m_lExpireTimestamp = other.m_lExpireTimestamp;
  m_iTimeToLive = other.m_iTimeToLive;
  return *this;
}

std::string TokenInfoToJson(const TokenInfo& info) {
  Json::Value root(Json::objectValue);
  root["access_token"] = info.m_strAccessToken;
  root["refresh_token"] = info.m_strRefreshToken;
  root["expires_in"] = info.m_iTimeToLive;
  root["scope"] = info.m_strScope;
  root["user_name"] = info.m_strUserName;
  return kx::json::StyledText(root);
}
