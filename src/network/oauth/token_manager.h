// COAuthManager: the process-wide owner of the OAuth access token of the site the user is signed in
// to ("SiteName" under "SOFTWARE\Tavro\Plugins").
//
// The site clients ask it whether OAuth is in use, whether the token must be refreshed before a
// request, which token to send and whether a reply says that the token expired; when they need a
// fresh token they hand it a completion callable. The manager refreshes on worker threads, one at a
// time per process, and serialises refreshes between all plug-in processes of the user with named
// events (CSessionEventLock), so that processes that need a token at the same moment cause one
// grant. The token lives in the data model, which also stores it in the registry. Every ten
// minutes it checks whether the token is about to expire, and one second after start it migrates a
// user who still signs in with a session ticket or a password to OAuth.
//
// A refresh first spends the stored refresh token; when the site rejects it, a password user is
// signed in with the stored password and anybody else through the sibling module's embedded
// browser. A grant is stored under the site it was asked for, before the lock that serialises it
// is given back, so that the next process sees it.
//
// Threads: the queries, RefreshAccessToken and the timers belong to the user-interface thread
// (the first SetTimer makes the timer window there). Callables run on a worker thread. Workers
// keep the module's code loaded until they end and hold only weak pointers to the manager.
// Tokens, passwords and tickets are never traced, only their lengths.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/text/string_ex.h"
#include "foundation/window/my_timer.h"
#include "network/oauth/oauth_api_result.h"
#include "network/oauth/oauth_data_model.h"
#include "network/oauth/session_event_lock.h"

class COAuthManager : public std::enable_shared_from_this<COAuthManager>, public CMyTimer<COAuthManager> {
 public:
  // Timers on the manager's window.
  static constexpr UINT kRefreshCheckTimerId = 3200;  // every kRefreshCheckPeriodMs
  static constexpr UINT kMigrationTimerId = 3201;     // once, kMigrationDelayMs after construction
  static constexpr UINT kRefreshCheckPeriodMs = 600000;
  static constexpr UINT kMigrationDelayMs = 1000;

  // The named events, shared with the other modules of the suite.
  static constexpr wchar_t kMigrationEventName[] = L"TavroPluginMigrationAccessToken";
  static constexpr wchar_t kRefreshEventName[] = L"EVENT_TAVROPLUGIN_REFRESH_ACCESSTOKEN";
  static constexpr wchar_t kRefreshByTokenEventName[] =
      L"EVENT_TAVROPLUGIN_REFRESH_ACCESSTOKEN_BY_REFRESHTOKEN";
  // A refresh or migration whose event is still held by another module after this long fails.
  static constexpr DWORD kEventWaitLimitMs = 300000;

  // A stored password with this value is known to be wrong.
  static constexpr wchar_t kWrongPasswordSentinel[] = L"badsecret";

  // Made by GetInstance; tests make their own. Arms the migration timer when OAuth is not in use.
  COAuthManager();
  ~COAuthManager() override;
  COAuthManager(const COAuthManager&) = delete;
  COAuthManager& operator=(const COAuthManager&) = delete;

  // The process-wide manager, made on the first call.
  static std::shared_ptr<COAuthManager> GetInstance();

  // The DWORD "SupportOAuth" is non-zero; read on every call.
  bool IsSupportOAuth();
  // The signed-in site's access token is empty or expires within a minute.
  bool NeedRefreshTokenFirstly();
  // The token to send to the URL: the signed-in site's token when the URL's host is that site's
  // server, else the identity-service token (other sites' catalogue requests take that one).
  // Empty for a plain http URL, which never carries a token.
  CStringEx GetAccessToken(const wchar_t* lpszSiteUrl);
  // The signed-in site's access token. The first call arms the periodic check; call it on the
  // user-interface thread.
  CStringEx GetLoginedSiteAccessToken();
  bool HasZJAccessToken();
  CStringEx GetRefreshToken();
  // The URL's host (and port) is the signed-in site's server, in any letter case. An empty URL
  // counts as the signed-in site; with no signed-in site no other URL does.
  bool IsLoginedSite(const wchar_t* lpszUrl);
  // The site reply says that the access token expired or was rejected. Always false while OAuth
  // is not in use or in guest mode ("GuestMode" non-zero).
  bool IsAccessTokenExpire(const wchar_t* lpszReply);

  // Queues the callable and makes sure that one refresh worker runs. The callable is called once,
  // on that worker thread, with S_OK when a usable access token is stored afterwards, else a
  // negative code (COAuthApiResponseCheck::ErrorCode2HResult; E_FAIL when no code applies). When
  // no worker can be started the callable stays queued for the next call.
  void RefreshAccessToken(std::function<void(long)> fnCallback);

  void OnTimer(UINT message, WPARAM timerId, LPARAM param, BOOL& handled) override;

 private:
  // The refresh token that a refresh-token grant sent, and whether the reply's token was stored.
  struct CRefreshByTokenOutcome {
    CStringEx strSentRefreshToken;
    bool bStored = false;
  };

  // --- Refresh (token_manager_refresh.cpp) ---
  long RefreshAccessTokenImpl();
  void SetRefreshing(bool bFlag);
  void DoCallback(long hr);
  void DoCallbackImpl(long hr);
  // Stores a grant's token under the site it was asked for; true when stored.
  bool SaveTokenData(const OAuthApiResult& result, const CStringEx& strSiteUrl);

  // --- Periodic check and migration (token_manager_check.cpp) ---
  void TimerCheckRefreshAccessToken();
  void TimerCheckRefreshAccessTokenImpl();
  void CheckMigration();
  void CheckMigrationImpl();

  // --- Grants (oauth_grant*.cpp), each for the site URL given ---
  static HRESULT OAuthApiCall(const wchar_t* lpszUrl, const wchar_t* lpszBody, std::wstring& strResponse);
  // Serialised between processes by kRefreshByTokenEventName; a reply's token is stored before
  // the event is given back.
  OAuthApiResult RefreshAccessTokenByRefreshToken(const CStringEx& strSiteUrl,
                                                  CRefreshByTokenOutcome& outcome);
  OAuthApiResult RefreshAccessTokenByUserNamePassword(const CStringEx& strSiteUrl);
  OAuthApiResult RefreshAccessTokenByUserNamePassword(const CStringEx& strSiteUrl,
                                                      const wchar_t* lpszUserName,
                                                      const wchar_t* lpszPassword);
  OAuthApiResult RefreshAccessTokenByEmbedBrowser(const CStringEx& strSiteUrl);
  OAuthApiResult SwapSessionTicket(const CStringEx& strSiteUrl, const CStringEx& strSessionTicket);
  BOOL CheckSiteSupportOAuth(const CStringEx& strSiteUrl);

  std::atomic<bool> m_bRefreshingAccessToken{false};
  std::shared_ptr<COAuthDataModel> m_pDataModel;
  bool m_bRefreshTimerSet = false;
  kx::oauth::CSessionEventLock m_migrationLock{kMigrationEventName};
  std::recursive_mutex m_mtxCallback;
  std::vector<std::function<void(long)>> m_vecCallback;
  const wchar_t* m_lpszRefreshEventName = kRefreshEventName;
  const wchar_t* m_lpszRefreshByTokenEventName = kRefreshByTokenEventName;
  DWORD m_dwRefreshByTokenWait = 60000;
};
