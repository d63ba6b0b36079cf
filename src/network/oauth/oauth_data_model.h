// COAuthDataModel: the OAuth token of the site that the user is signed in to, and the per-user
// values of the plug-in suite that the token manager reads. The site is the one that "SiteName"
// under "SOFTWARE\Tavro\Plugins" names at the time of each call; its token lives in the registry
// (COAuthRegistry), shared with every other process of the user, and the model keeps the copy it
// last loaded or stored.
//
// The model holds only the signed-in site's token: when "SiteName" names another site, the
// previous site's token is dropped, never handed out for the new one. A grant that was asked for
// one site is stored under that site (SetTokenInfo with its URL), even when the user has moved on
// meanwhile.
//
// Thread safety: every operation may be called from any thread; the token operations are
// serialised by the model's mutex. The registry values are shared by all processes of the user
// without a lock of their own: the token manager's named events order the writers. Tokens,
// tickets and passwords are never traced, only lengths. The operations that read XML (GetSKToken)
// initialise COM for the calling thread when needed.
#pragma once

#include <windows.h>

#include <mutex>

#include "foundation/text/string_ex.h"
#include "network/credentials/token_info.h"

class COAuthDataModel {
 public:
  COAuthDataModel() = default;
  COAuthDataModel(const COAuthDataModel&) = delete;
  COAuthDataModel& operator=(const COAuthDataModel&) = delete;

  // --- The signed-in site's token ---

  // Reload, then the access or refresh token (UTF-16); empty when the site has none.
  CStringEx GetAccessToken();
  CStringEx GetRefreshToken();

  // Stores the record of a grant under the site that "SiteName" names now, or under the site of
  // strSiteUrl: the URL that was signed in when the grant was asked for. The record's display name
  // and e-mail are replaced by those known for the site (token replies carry neither); a record
  // without a refresh token keeps the one stored for the site. The model's copy changes only when
  // the site is the signed-in one. False, with nothing changed, when the site is unknown or neither
  // protected form could be written (COAuthRegistry::SetOAuthTokenInfo).
  bool SetTokenInfo(TokenInfo tokenInfo);
  bool SetTokenInfo(TokenInfo tokenInfo, const CStringEx& strSiteUrl);

  // Clears the stored refresh token that the site rejected, keeping the rest of the record and its
  // save time. When the site holds another refresh token by now (stored meanwhile by another
  // thread or process), nothing changes. An empty strRejected does nothing.
  void ClearOAuthRefreshToken(const CStringEx& strRejected);
  void ClearOAuthRefreshToken(const CStringEx& strRejected, const CStringEx& strSiteUrl);

  // True when now > expiry time - n64SecondsAhead and now > the loaded save time, all in UTC Unix
  // seconds: a save time later than the local clock suppresses the refresh. Reads the copy that
  // was loaded last (GetAccessToken reloads).
  bool IsTokenAboutToExpire(__int64 n64SecondsAhead);

  // Loads the signed-in site's stored record into the model's copy. Fields that the stored record
  // lacks keep their values, unless the site has changed since the last load.
  void Reload();

  // A copy of the record as last loaded or stored.
  TokenInfo GetTokenInfo();

  // The signed-in site's stored save time differs from the one loaded last, which is positive.
  bool IsCredentialChanged();

  // --- Per-user values of the suite ---

  // "TvoSSOFlag" is 0 (a missing value is -1: no password sign-in).
  bool IsPasswordLogin();

  // The session ticket that the migration to OAuth swaps for a token. A single sign-on user
  // ("TvoSSOFlag" 1): the "ticket" of the cached ticket XML, only when the ticket's "dns" is the
  // signed-in site's server. Any other user: the stored session ticket. Empty when there is none.
  CStringEx GetSKToken();

  // The stored password (newer form, else the older one); empty when there is none.
  CStringEx GetPassword();
  // Deletes the stored password in both forms.
  void ClearRegistryPassword();

  // After a migration to OAuth: deletes the stored session ticket and the cached ticket XML in
  // both protected forms, with the ticket's "TICKETCOUNT" and "SaveTime".
  void DoActionAfterMigration();

  // "ZJACTOKEN", the identity-service access token, unprotected with the sibling module's cipher;
  // empty when missing or unreadable.
  CStringEx GetZJAccessToken();

  // "SiteName", "UserName", "UserEmail"; empty when missing.
  CStringEx GetSiteName();
  CStringEx GetUserName();
  CStringEx GetUserEmail();

  // From "FirstName" and "LastName": last name directly followed by first name when either begins
  // with a lead byte of the system code page (first name tested first), else first name, one
  // space, last name.
  CStringEx GetDisplayName();

 private:
  // The caller holds m_mtxToken.
  void ReloadLocked();
  bool StoreLocked(TokenInfo tokenInfo, const CStringEx& strSiteUrl);
  void ClearRefreshTokenLocked(const CStringEx& strRejected, const CStringEx& strSiteUrl);

  TokenInfo m_tokenInfo;
  __int64 m_iTokenSaveTime = 0;  // "CredentialSaveTime" when last loaded; 0 when none
  // "<server>_<site name>" of the site that m_tokenInfo belongs to; empty when none.
  CStringEx m_strTokenSite;
  std::mutex m_mtxToken;
};

// Local date and time of UTC Unix seconds, "%d-%d-%d %d:%d:%d" (year, month, day, hour, minute,
// second), for traces.
CStringEx FormatTimeStamp(__int64 n64UnixTime);
