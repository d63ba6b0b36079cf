#include "network/oauth/oauth_registry.h"

#include <string>

#include "foundation/crypto/encrypt_func.h"
#include "foundation/crypto/secure_wipe.h"
#include "foundation/text/conversions.h"
#include "foundation/time/time_api.h"
#include "foundation/trace/trace.h"
#include "network/credentials/login_values.h"
#include "network/oauth/credential_json.h"
#include "network/oauth/crypt_string.h"

namespace {

constexpr wchar_t kNewestValue[] = L"CredentialV2";
constexpr wchar_t kOlderValue[] = L"Credential";
constexpr wchar_t kSaveTimeValue[] = L"CredentialSaveTime";

bool IsEmptyText(const wchar_t* text) { return text == nullptr || *text == L'\0'; }

}  // namespace

CStringEx COAuthRegistry::CredentialKeyPath(const wchar_t* lpszServerName, const wchar_t* lpszSiteName) {
  CStringEx strSubKey;
  strSubKey.Format(L"%s_%s", lpszServerName ? lpszServerName : L"", lpszSiteName ? lpszSiteName : L"");
  CStringEx strKeyPath;
  strKeyPath.Format(L"%s\\%s", kx::network::kLogonKey, strSubKey.GetString());
  return strKeyPath;
}

bool COAuthRegistry::SetOAuthTokenInfo(const wchar_t* lpszServerName, const wchar_t* lpszSiteName,
                                       const TokenInfo& tokenInfo) {
  KX_SCOPE("COAuthRegistry::SetOAuthTokenInfo", KX_VAR(lpszServerName), KX_VAR(lpszSiteName));
  if (IsEmptyText(lpszServerName) || IsEmptyText(lpszSiteName)) return false;
  const CStringEx strKeyPath = CredentialKeyPath(lpszServerName, lpszSiteName);

  std::string json = kx::oauth::CredentialJson(tokenInfo);
  const kx::crypto::CWipeOnExit wipeJson(json);
  const CStringEx strData(Utf8ToWide(json.c_str()).c_str());
  KX_TRACE_DETAIL("COAuthRegistry::SetOAuthTokenInfo", KX_VAR(strData.GetLength()),
                  KX_VAR(tokenInfo.m_strAccessToken.size()), KX_VAR(tokenInfo.m_strRefreshToken.size()),
                  KX_VAR(tokenInfo.m_strScope.size()), KX_VAR(tokenInfo.m_strUserName.size()),
                  KX_VAR(tokenInfo.m_strDisplayName.size()), KX_VAR(tokenInfo.m_strEmail.size()));

  const bool bNewest = saveCredentialV2(strKeyPath, strData);
  CStringEx strOlder;
  CCryptString::Encrypt(strData, strOlder);
  const bool bOlder =
      strOlder.GetLength() > 0 && kx::network::WriteLoginString(strKeyPath, kOlderValue, strOlder);
  if (!bNewest && !bOlder) {
    KX_TRACE_ERROR("COAuthRegistry::SetOAuthTokenInfo: neither form was stored");
    return false;
  }

  // A form left from an earlier save would be read in place of this record.
  bool bConsistent = true;
  if (!bNewest) bConsistent = kx::network::RemoveLoginValue(strKeyPath, kNewestValue);
  if (!bOlder) bConsistent = kx::network::RemoveLoginValue(strKeyPath, kOlderValue) && bConsistent;
  CStringEx strSaveTime;
  CTimeApi::Int64ToString(tokenInfo.m_lSaveTimestamp, strSaveTime);
  bConsistent = kx::network::WriteLoginString(strKeyPath, kSaveTimeValue, strSaveTime) && bConsistent;
  if (!bConsistent) KX_TRACE_ERROR("COAuthRegistry::SetOAuthTokenInfo: the stored values disagree");
  return bConsistent;
}

bool COAuthRegistry::GetOAuthTokenInfo(const wchar_t* lpszKeyPath, TokenInfo& tokenInfo,
                                       __int64& n64SaveTime) {
  if (IsEmptyText(lpszKeyPath)) return false;
  CStringEx strText;
  if (!loadCredentialV2(lpszKeyPath, strText)) {
    CStringEx strOlder;
    if (!kx::network::ReadLoginText(lpszKeyPath, kOlderValue, strOlder)) return false;
    CCryptString::Decrypt(strOlder, strText);
  }

  std::string sData = WideToUtf8(strText.GetString());
  const kx::crypto::CWipeOnExit wipeData(sData);
  if (!kx::oauth::ReadCredentialJson(sData, tokenInfo)) {
    KX_TRACE_DETAIL("COAuthRegistry::GetOAuthTokenInfo", KX_VAR(sData.length()));
    // The text holds the tokens: its length is all that is traced.
    if (!sData.empty()) KX_TRACE_ERROR("json parse failed!!", KX_VAR(sData.length()));
    return false;
  }

  CStringEx strSaveTime;
  if (kx::network::ReadLoginText(lpszKeyPath, kSaveTimeValue, strSaveTime)) {
    CTimeApi::StringToInt64(strSaveTime, &n64SaveTime);
  }
  return true;
}

bool COAuthRegistry::saveCredentialV2(const wchar_t* lpszKeyPath, const wchar_t* lpszJson) {
  if (!lpszKeyPath || !lpszJson) return false;
  KX_SCOPE("COAuthRegistry::saveCredentialV2");
  CStringEx encryptInfo;
  if (!EncryptFunc::encrypt(lpszJson, encryptInfo)) {
    KX_TRACE_ERROR("encrypt failed!!!");
    return false;
  }
  KX_TRACE_DETAIL("COAuthRegistry::saveCredentialV2", KX_VAR(encryptInfo.GetLength()));
  return kx::network::WriteLoginString(lpszKeyPath, kNewestValue, encryptInfo);
}

bool COAuthRegistry::loadCredentialV2(const wchar_t* lpszKeyPath, CStringEx& strJson) {
  KX_SCOPE("COAuthRegistry::loadCredentialV2");
  CStringEx strEncryptInfo;
  if (!lpszKeyPath || !kx::network::ReadLoginText(lpszKeyPath, kNewestValue, strEncryptInfo)) return false;
  CStringEx tokenInfo;
  if (!EncryptFunc::decrypt(strEncryptInfo, tokenInfo)) {
    KX_TRACE_ERROR("Decrypt Failed!!!");
    return false;
  }
  KX_TRACE_DETAIL("COAuthRegistry::loadCredentialV2", KX_VAR(tokenInfo.GetLength()),
                  KX_VAR(strEncryptInfo.GetLength()));
  strJson = tokenInfo;
  return true;
}

bool COAuthRegistry::LoadForSite(const wchar_t* lpszServerName, const wchar_t* lpszSiteName,
                                 TokenInfo& tokenInfo, __int64& n64SaveTime) {
  if (IsEmptyText(lpszServerName) || IsEmptyText(lpszSiteName)) return false;
  return GetOAuthTokenInfo(CredentialKeyPath(lpszServerName, lpszSiteName), tokenInfo, n64SaveTime);
}

__int64 COAuthRegistry::GetCredentialSaveTime(const wchar_t* lpszServerName, const wchar_t* lpszSiteName) {
  __int64 n64SaveTime = 0;
  if (IsEmptyText(lpszServerName) || IsEmptyText(lpszSiteName)) return 0;
  CStringEx strSaveTime;
  if (kx::network::ReadLoginText(CredentialKeyPath(lpszServerName, lpszSiteName), kSaveTimeValue,
                                 strSaveTime)) {
    CTimeApi::StringToInt64(strSaveTime, &n64SaveTime);
  }
  return n64SaveTime;
}
