// The signed-in site's token: loading, storing and clearing it.
#include "network/oauth/oauth_data_model.h"

#include <limits>
#include <string>

#include "foundation/crypto/secure_wipe.h"
#include "foundation/text/conversions.h"
#include "foundation/time/time_api.h"
#include "foundation/trace/trace.h"
#include "network/oauth/oauth_registry.h"
#include "network/oauth/signed_in_site.h"

namespace {

using kx::oauth::CSiteId;
using kx::oauth::SiteIdOf;

CStringEx Wide(const std::string& utf8) { return CStringEx(Utf8ToWide(utf8.c_str()).c_str()); }

}  // namespace

CStringEx COAuthDataModel::GetAccessToken() {
  const std::lock_guard lock(m_mtxToken);
  ReloadLocked();
  return Wide(m_tokenInfo.m_strAccessToken);
}

CStringEx COAuthDataModel::GetRefreshToken() {
  const std::lock_guard lock(m_mtxToken);
  ReloadLocked();
  return Wide(m_tokenInfo.m_strRefreshToken);
}

bool COAuthDataModel::SetTokenInfo(TokenInfo tokenInfo) {
  const std::lock_guard lock(m_mtxToken);
  KX_SCOPE("COAuthDataModel::SetTokenInfo");
  return StoreLocked(std::move(tokenInfo), GetSiteName());
}

bool COAuthDataModel::SetTokenInfo(TokenInfo tokenInfo, const CStringEx& strSiteUrl) {
  const std::lock_guard lock(m_mtxToken);
  KX_SCOPE("COAuthDataModel::SetTokenInfo");
  return StoreLocked(std::move(tokenInfo), strSiteUrl);
}

void COAuthDataModel::ClearOAuthRefreshToken(const CStringEx& strRejected) {
  const std::lock_guard lock(m_mtxToken);
  ClearRefreshTokenLocked(strRejected, GetSiteName());
}

void COAuthDataModel::ClearOAuthRefreshToken(const CStringEx& strRejected, const CStringEx& strSiteUrl) {
  const std::lock_guard lock(m_mtxToken);
  ClearRefreshTokenLocked(strRejected, strSiteUrl);
}

bool COAuthDataModel::IsTokenAboutToExpire(__int64 n64SecondsAhead) {
  const std::lock_guard lock(m_mtxToken);
  __int64 n64CurTime = 0;
  CTimeApi::GetCurrentUnixTime(&n64CurTime);
  KX_TRACE_DETAIL(
      "COAuthDataModel::IsTokenAboutToExpire",
      KX_NAMED("(LPCTSTR)FormatTimeStamp(n64CurTime)", FormatTimeStamp(n64CurTime).GetString()),
      KX_NAMED("(LPCTSTR)FormatTimeStamp(m_tokenInfo.m_lExpireTimestamp)",
               FormatTimeStamp(m_tokenInfo.m_lExpireTimestamp).GetString()),
      KX_NAMED("(LPCTSTR)FormatTimeStamp(m_iTokenSaveTime)", FormatTimeStamp(m_iTokenSaveTime).GetString()));
  // The stored expiry time may be any number; the limit saturates instead of wrapping.
  __int64 n64Limit = 0;
  if (__builtin_sub_overflow(m_tokenInfo.m_lExpireTimestamp, n64SecondsAhead, &n64Limit)) {
    n64Limit =
        n64SecondsAhead > 0 ? std::numeric_limits<__int64>::min() : std::numeric_limits<__int64>::max();
  }
  return n64CurTime > n64Limit && n64CurTime > m_iTokenSaveTime;
}

void COAuthDataModel::Reload() {
  const std::lock_guard lock(m_mtxToken);
  ReloadLocked();
}

TokenInfo COAuthDataModel::GetTokenInfo() {
  const std::lock_guard lock(m_mtxToken);
  return m_tokenInfo;
}

bool COAuthDataModel::IsCredentialChanged() {
  const CSiteId site = SiteIdOf(GetSiteName());
  const __int64 n64Stored = COAuthRegistry::GetCredentialSaveTime(site.m_strServer, site.m_strSiteName);
  const std::lock_guard lock(m_mtxToken);
  return m_iTokenSaveTime > 0 && n64Stored != m_iTokenSaveTime;
}

void COAuthDataModel::ReloadLocked() {
  const CSiteId site = SiteIdOf(GetSiteName());
  if (!site.IsSameSite(m_strTokenSite)) {
    // Another site, or none: the previous site's token must never be handed out for it.
    m_tokenInfo = TokenInfo();
    m_iTokenSaveTime = 0;
    m_strTokenSite = site.Key();
  }
  if (site.m_bValid) {
    COAuthRegistry::LoadForSite(site.m_strServer, site.m_strSiteName, m_tokenInfo, m_iTokenSaveTime);
  }
}

bool COAuthDataModel::StoreLocked(TokenInfo tokenInfo, const CStringEx& strSiteUrl) {
  const CSiteId target = SiteIdOf(strSiteUrl);
  if (!target.m_bValid) {
    KX_TRACE_ERROR("COAuthDataModel::SetTokenInfo: no site to store the token for");
    return false;
  }
  const bool bSignedIn = target.IsSameSite(SiteIdOf(GetSiteName()).Key());
  const bool bHeld = target.IsSameSite(m_strTokenSite);

  // Token replies carry neither display name nor e-mail, and may leave out the refresh token.
  TokenInfo stored;
  __int64 n64StoredSaveTime = 0;
  COAuthRegistry::LoadForSite(target.m_strServer, target.m_strSiteName, stored, n64StoredSaveTime);
  const TokenInfo& known = bHeld ? m_tokenInfo : stored;
  tokenInfo.m_strDisplayName = known.m_strDisplayName;
  if (tokenInfo.m_strDisplayName.empty() && bSignedIn) {
    tokenInfo.m_strDisplayName = WideToUtf8(GetDisplayName().GetString());
  }
  tokenInfo.m_strEmail = known.m_strEmail;
  if (tokenInfo.m_strEmail.empty() && bSignedIn)
    tokenInfo.m_strEmail = WideToUtf8(GetUserEmail().GetString());
  if (tokenInfo.m_strRefreshToken.empty()) tokenInfo.m_strRefreshToken = stored.m_strRefreshToken;

  if (!COAuthRegistry::SetOAuthTokenInfo(target.m_strServer, target.m_strSiteName, tokenInfo)) return false;
  if (bSignedIn) {
    if (!bHeld) {
      m_iTokenSaveTime = 0;
      m_strTokenSite = target.Key();
    }
    // The save time stays as loaded: the next reload takes the stored one.
    m_tokenInfo = std::move(tokenInfo);
  }
  return true;
}

void COAuthDataModel::ClearRefreshTokenLocked(const CStringEx& strRejected, const CStringEx& strSiteUrl) {
  KX_SCOPE("COAuthDataModel::ClearOAuthRefreshToken");
  const CSiteId target = SiteIdOf(strSiteUrl);
  if (strRejected.GetLength() == 0 || !target.m_bValid) return;
  std::string rejected = WideToUtf8(strRejected.GetString());
  const kx::crypto::CWipeOnExit wipeRejected(rejected);
  const bool bHeld = target.IsSameSite(m_strTokenSite);

  TokenInfo stored;
  __int64 n64SaveTime = 0;
  if (!COAuthRegistry::LoadForSite(target.m_strServer, target.m_strSiteName, stored, n64SaveTime)) {
    if (bHeld && m_tokenInfo.m_strRefreshToken == rejected) m_tokenInfo.m_strRefreshToken.clear();
    return;
  }
  if (stored.m_strRefreshToken != rejected) {
    KX_TRACE_DETAIL("COAuthDataModel::ClearOAuthRefreshToken: another refresh token is stored by now");
    return;
  }
  stored.m_strRefreshToken.clear();
  stored.m_lSaveTimestamp = n64SaveTime;
  if (!COAuthRegistry::SetOAuthTokenInfo(target.m_strServer, target.m_strSiteName, stored)) return;
  if (bHeld) {
    m_tokenInfo = std::move(stored);
    m_iTokenSaveTime = n64SaveTime;
  }
}

CStringEx FormatTimeStamp(__int64 n64UnixTime) {
  SYSTEMTIME utc{};
  CTimeApi::UnixTimeToSystemTime(&n64UnixTime, &utc);
  SYSTEMTIME local = utc;
  if (!::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  CStringEx strText;
  strText.Format(L"%d-%d-%d %d:%d:%d", local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                 local.wSecond);
  return strText;
}
