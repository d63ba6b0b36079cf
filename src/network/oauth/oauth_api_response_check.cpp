#include "network/oauth/oauth_api_response_check.h"

#include <cwchar>

#include "foundation/crypto/secure_wipe.h"
#include "foundation/text/conversions.h"
#include "foundation/time/time_api.h"
#include "foundation/trace/trace.h"
#include "network/oauth/json_fields.h"
#include "network/oauth/xml_root.h"
#include "platform/com_init.h"

namespace {

using kx::oauth::JsonField;
using kx::oauth::JsonInt32;
using kx::oauth::JsonText;

constexpr JsonField<OAuthApiResult> kReplyFields[] = {
    {"error", [](const Json::Value& v, OAuthApiResult& r) { r.m_strError = JsonText(v); }},
    {"message", [](const Json::Value& v, OAuthApiResult& r) { r.m_strMessage = JsonText(v); }},
    {"access_token",
     [](const Json::Value& v, OAuthApiResult& r) { r.m_Info.m_strAccessToken = JsonText(v); }},
    {"refresh_token",
     [](const Json::Value& v, OAuthApiResult& r) { r.m_Info.m_strRefreshToken = JsonText(v); }},
    {"scope", [](const Json::Value& v, OAuthApiResult& r) { r.m_Info.m_strScope = JsonText(v); }},
    {"user_name", [](const Json::Value& v, OAuthApiResult& r) { r.m_Info.m_strUserName = JsonText(v); }},
    {"expires_in", [](const Json::Value& v, OAuthApiResult& r) { r.m_Info.m_iTimeToLive = JsonInt32(v); }},
};

struct ErrorCode {
  const char* m_pszText;
  int m_nCode;
};

constexpr ErrorCode kErrorCodes[] = {
    {"unsupported_grant_type", COAuthApiResponseCheck::kUnsupportedGrantType},
    {"missing_grant_type", COAuthApiResponseCheck::kUnsupportedGrantType},
    {"invalid_username_or_password", COAuthApiResponseCheck::kInvalidUserNameOrPassword},
    {"invalid_email_or_password", COAuthApiResponseCheck::kInvalidUserNameOrPassword},
    {"invalid_site_url", COAuthApiResponseCheck::kInvalidSiteUrl},
    {"invalid_client_id", COAuthApiResponseCheck::kInvalidClientId},
    {"missing_client_id", COAuthApiResponseCheck::kInvalidClientId},
    {"account_locked", COAuthApiResponseCheck::kAccountLocked},
    {"account_deactivated", COAuthApiResponseCheck::kAccountDeactivated},
    {"password_force_change", COAuthApiResponseCheck::kPasswordMustChange},
    {"password_expired", COAuthApiResponseCheck::kPasswordMustChange},
    {"password_reset", COAuthApiResponseCheck::kPasswordReset},
    {"invalid_session_ticket", COAuthApiResponseCheck::kInvalidSessionTicket},
};

}  // namespace

OAuthApiResult COAuthApiResponseCheck::ParseResponse(const wchar_t* lpszResponse) {
  OAuthApiResult result;
  std::string reply = WideToUtf8(lpszResponse);
  const kx::crypto::CWipeOnExit wipeReply(reply);
  Json::Value root;
  if (!kx::oauth::ParseJsonObject(reply, root)) {
    // The reply may hold tokens all the same: only its length is traced.
    KX_TRACE_ERROR("json parse failed!!",
                   KX_NAMED("lpszResponse.length()",
                            static_cast<unsigned __int64>(lpszResponse ? std::wcslen(lpszResponse) : 0)),
                   KX_NAMED("COAuthApiResponseCheck::ParseResponse", ""));
    return result;
  }
  kx::oauth::ReadJsonFields(root, kReplyFields, result);

  __int64 n64Now = 0;
  CTimeApi::GetCurrentUnixTime(&n64Now);
  result.m_Info.m_lSaveTimestamp = n64Now;
  result.m_Info.m_lExpireTimestamp = n64Now + result.m_Info.m_iTimeToLive;
  return result;
}

int COAuthApiResponseCheck::ErrorCode2HResult(const std::string& strErrorCode) {
  KX_TRACE_DETAIL("COAuthApiResponseCheck::ErrorCode2HResult", KX_VAR(strErrorCode.c_str()));
  for (const ErrorCode& entry : kErrorCodes) {
    if (kx::oauth::JsonKeyEquals(strErrorCode, entry.m_pszText)) return entry.m_nCode;
  }
  return E_FAIL;
}

bool COAuthApiResponseCheck::IsPasswordInvalid(const OAuthApiResult& result) {
  switch (ErrorCode2HResult(result.m_strError)) {
    case kInvalidUserNameOrPassword:
    case kAccountLocked:
    case kPasswordReset:
    case kPasswordMustChange:
      return true;
    default:
      return false;
  }
}

BOOL COAuthApiResponseCheck::IsSiteSupportOAuth(const wchar_t* lpszResponse) {
  if (!lpszResponse) return FALSE;
  const kx::platform::CComInit com;
  Microsoft::WRL::ComPtr<IUnknown> root;
  kx::oauth::LoadXmlRoot(lpszResponse, root);
  const CStringEx strSupportOAuth = kx::oauth::XmlText(root.Get(), L"Config/IsSupportDesktopOAuth");
  KX_TRACE_DETAIL("COAuthApiResponseCheck::IsSiteSupportOAuth",
                  KX_NAMED("(LPCTSTR)strSupportOAuth", strSupportOAuth.GetString()));
  return strSupportOAuth.CompareNoCase(L"true") == 0 || strSupportOAuth.CompareNoCase(L"1") == 0;
}
