// COAuthRegistry: the stored OAuth credential of one site, under the current user's key
// "SOFTWARE\Tavro\Plugins\Logon\<server>_<site name>":
//   "CredentialV2"        REG_SZ  the credential JSON protected with EncryptFunc
//   "Credential"          REG_SZ  the same JSON protected with CCryptString (the older form)
//   "CredentialSaveTime"  REG_SZ  the token's save time, UTC Unix seconds as decimal text
// Both forms are written together and read newest first. Every module of the suite that signs in
// to the site reads and writes these values.
//
// Stateless; any thread. The values are shared by all processes of the user without a lock of
// their own: the token manager's named events order the writers. Tokens are never traced, only
// lengths.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"
#include "network/credentials/token_info.h"

class COAuthRegistry {
 public:
  COAuthRegistry() = delete;

  // "SOFTWARE\Tavro\Plugins\Logon\<server>_<site name>".
  static CStringEx CredentialKeyPath(const wchar_t* lpszServerName, const wchar_t* lpszSiteName);

  // Stores the record in both forms and its save time. A form that could not be written is
  // deleted, so that a stale one never hides the new record; when neither form could be written,
  // nothing changes. True when the stored values now all hold this record. False for an empty
  // server or site name.
  static bool SetOAuthTokenInfo(const wchar_t* lpszServerName, const wchar_t* lpszSiteName,
                                const TokenInfo& tokenInfo);

  // Loads the stored record (the newer form, else the older one) into tokenInfo and its save time
  // into n64SaveTime. Fields that the stored text lacks keep their values; when nothing readable is
  // stored, neither output changes and the result is false.
  static bool GetOAuthTokenInfo(const wchar_t* lpszKeyPath, TokenInfo& tokenInfo, __int64& n64SaveTime);

  // The newer form alone. saveCredentialV2 is false for NULL arguments and when protection or
  // the write failed; loadCredentialV2 false when the value is missing or does not unprotect.
  static bool saveCredentialV2(const wchar_t* lpszKeyPath, const wchar_t* lpszJson);
  static bool loadCredentialV2(const wchar_t* lpszKeyPath, CStringEx& strJson);

  // GetOAuthTokenInfo for the site's key.
  static bool LoadForSite(const wchar_t* lpszServerName, const wchar_t* lpszSiteName, TokenInfo& tokenInfo,
                          __int64& n64SaveTime);
  // The site's stored save time; 0 when there is none.
  static __int64 GetCredentialSaveTime(const wchar_t* lpszServerName, const wchar_t* lpszSiteName);
};
