// The periodic check of the token's expiry and the one-time migration to OAuth.
#include <exception>

#include "foundation/system/detached_worker.h"
#include "foundation/system/registry.h"
#include "foundation/trace/trace.h"
#include "network/credentials/login_values.h"
#include "network/oauth/oauth_api_response_check.h"
#include "network/oauth/token_manager.h"
#include "platform/com_init.h"

namespace {

using kx::oauth::CSessionEventLock;

// The periodic check refreshes a token that expires within this many seconds.
constexpr __int64 kCheckAheadSeconds = 600;

}  // namespace

void COAuthManager::TimerCheckRefreshAccessToken() {
  try {
    if (!IsSupportOAuth()) return;
    if (m_pDataModel->GetAccessToken().GetLength() == 0 ||
        !m_pDataModel->IsTokenAboutToExpire(kCheckAheadSeconds))
      return;
    kx::system::StartDetachedWorker([weakSelf = weak_from_this()] {
      const std::shared_ptr<COAuthManager> self = weakSelf.lock();
      if (!self) return;
      const kx::platform::CComInit com;
      self->TimerCheckRefreshAccessTokenImpl();
    });
  } catch (...) {
    KX_TRACE_DETAIL("catch exception", KX_NAMED(nullptr, "COAuthManager::TimerCheckRefreshAccessToken"));
  }
}

void COAuthManager::TimerCheckRefreshAccessTokenImpl() {
  KX_SCOPE("COAuthManager::TimerCheckRefreshAccessTokenImpl");
  try {
    {
      // Only a look: a refresh-token grant running anywhere in the session does this work.
      CSessionEventLock probe(m_lpszRefreshByTokenEventName);
      if (probe.HasEvent() && !probe.TryAcquire()) return;
    }
    const CStringEx strSiteUrl = m_pDataModel->GetSiteName();
    if (m_pDataModel->GetAccessToken().GetLength() == 0 ||
        !m_pDataModel->IsTokenAboutToExpire(kCheckAheadSeconds))
      return;
    // The grant stores its token itself, before it lets the next one in.
    CRefreshByTokenOutcome outcome;
    RefreshAccessTokenByRefreshToken(strSiteUrl, outcome);
  } catch (...) {
    KX_TRACE_DETAIL("catch exception", KX_NAMED(nullptr, "COAuthManager::TimerCheckRefreshAccessTokenImpl"));
  }
}

void COAuthManager::CheckMigration() {
  KX_SCOPE("COAuthManager::CheckMigration");
  try {
    kx::system::StartDetachedWorker([weakSelf = weak_from_this()] {
      if (const std::shared_ptr<COAuthManager> self = weakSelf.lock()) self->CheckMigrationImpl();
    });
  } catch (const std::exception& e) {
    KX_TRACE_ERROR("COAuthManager::CheckMigration: no worker", KX_NAMED("what", e.what()));
  }
}

void COAuthManager::CheckMigrationImpl() {
  KX_SCOPE("COAuthManager::CheckMigrationImpl");
  if (m_migrationLock.Acquire(kEventWaitLimitMs) == CSessionEventLock::EResult::kTimedOut) {
    KX_TRACE_ERROR("COAuthManager::CheckMigrationImpl: the migration event stayed taken",
                   KX_NAMED("dwWaitMs", kEventWaitLimitMs));
    return;
  }
  struct CGiveBack {
    CSessionEventLock& lock;
    ~CGiveBack() { lock.Release(); }
  } giveBack{m_migrationLock};
  const kx::platform::CComInit com;

  if (IsSupportOAuth()) {
    KX_TRACE_DETAIL("IsUseOAuthCallApi no need migration");
    return;
  }
  const CStringEx strSiteUrl = m_pDataModel->GetSiteName();
  const CStringEx strSessionTicket = m_pDataModel->GetSKToken();
  if (strSessionTicket.GetLength() == 0 && m_pDataModel->GetPassword().GetLength() == 0) {
    KX_TRACE_DETAIL("no sk and no password, cant migration");
    return;
  }
  if (!CheckSiteSupportOAuth(strSiteUrl)) {
    KX_TRACE_DETAIL("site dont support oauth, cant migration");
    return;
  }
  // Without a ticket the swap carries only the empty "sk" pair, and the site's refusal sends a
  // password user on to the password grant.
  OAuthApiResult apiResult = SwapSessionTicket(strSiteUrl, strSessionTicket);
  if (COAuthApiResponseCheck::ErrorCode2HResult(apiResult.m_strError) ==
          COAuthApiResponseCheck::kInvalidSessionTicket &&
      m_pDataModel->IsPasswordLogin()) {
    KX_TRACE_DETAIL("sk invalid");
    apiResult = RefreshAccessTokenByUserNamePassword(strSiteUrl);
  }
  if (apiResult.m_Info.m_strAccessToken.empty()) {
    KX_TRACE_DETAIL("migration fail", KX_NAMED("apiResult.m_strError.c_str()", apiResult.m_strError),
                    KX_NAMED("apiResult.m_strMessage.c_str()", apiResult.m_strMessage));
    return;
  }
  KX_TRACE_DETAIL("migration sucess");
  if (!SaveTokenData(apiResult, strSiteUrl)) {
    // Nothing was stored: the user keeps the older sign-in, and the next start tries again.
    KX_TRACE_ERROR("COAuthManager::CheckMigrationImpl: the token could not be stored");
    return;
  }
  SetRegDWORD(kx::network::LoginValuesRoot(), kx::network::kPluginsKey, L"SupportOAuth", 1);
  m_pDataModel->DoActionAfterMigration();
}
