// Refreshing the token: the queue of callables, the one worker per process and its steps.
#include <exception>
#include <string>

#include "foundation/system/detached_worker.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "network/oauth/oauth_api_response_check.h"
#include "network/oauth/token_manager.h"
#include "platform/com_init.h"

namespace {

using kx::oauth::CSessionEventLock;

// The refresh-token grant's errors after which the refresh token is known to be useless.
bool IsRefreshTokenRejected(const std::string& strError) {
  return strError == "missing_site" || strError == "invalid_refresh_token" ||
         strError == "missing_refresh_token";
}

}  // namespace

void COAuthManager::RefreshAccessToken(std::function<void(long)> fnCallback) {
  KX_SCOPE("COAuthManager::RefreshAccessToken",
           KX_NAMED("(bool)m_bRefreshingAccessToken", m_bRefreshingAccessToken.load()));
  const std::lock_guard lock(m_mtxCallback);
  m_vecCallback.push_back(std::move(fnCallback));
  KX_TRACE_DETAIL("COAuthManager::RefreshAccessToken", KX_NAMED("m_vecCallback.size()", m_vecCallback.size()),
                  KX_NAMED("(bool)m_bRefreshingAccessToken", m_bRefreshingAccessToken.load()));
  if (m_bRefreshingAccessToken) return;
  SetRefreshing(true);
  try {
    kx::system::StartDetachedWorker([weakSelf = weak_from_this()] {
      const std::shared_ptr<COAuthManager> self = weakSelf.lock();
      if (!self) return;
      self->DoCallback(self->RefreshAccessTokenImpl());
    });
  } catch (const std::exception& e) {
    // The callable stays queued: the next call tries again.
    KX_TRACE_ERROR("COAuthManager::RefreshAccessToken: no worker", KX_NAMED("what", e.what()));
    SetRefreshing(false);
  }
}

void COAuthManager::SetRefreshing(bool bFlag) {
  KX_TRACE_DETAIL("COAuthManager::SetRefreshing", KX_VAR(bFlag));
  m_bRefreshingAccessToken.store(bFlag);
}

void COAuthManager::DoCallback(long hr) {
  KX_SCOPE("COAuthManager::DoCallback", KX_NAMED("hr", kx::trace::Hex(static_cast<unsigned long>(hr))));
  DoCallbackImpl(hr);
}

void COAuthManager::DoCallbackImpl(long hr) {
  const std::lock_guard lock(m_mtxCallback);
  KX_SCOPE("COAuthManager::DoCallbackImpl", KX_NAMED("m_vecCallback.size()", m_vecCallback.size()),
           KX_NAMED("hr", kx::trace::Hex(static_cast<unsigned long>(hr))));
  // A callable may queue again on this thread; the length is read anew on every step, so that one
  // is called too.
  for (size_t i = 0; i < m_vecCallback.size(); ++i) {
    const std::function<void(long)> fnCallback = m_vecCallback[i];
    try {
      if (fnCallback) fnCallback(hr);
    } catch (...) {
      KX_TRACE_ERROR("COAuthManager::DoCallbackImpl: a callable threw", KX_NAMED("index", i));
    }
  }
  // Emptying the queue and clearing the running state under one lock: a callable queued
  // afterwards starts a new worker.
  m_vecCallback.clear();
  SetRefreshing(false);
}

long COAuthManager::RefreshAccessTokenImpl() {
  KX_SCOPE("COAuthManager::RefreshAccessTokenImpl");
  const kx::platform::CComInit com;

  // The token is read from the data model itself: GetLoginedSiteAccessToken would arm a timer on
  // this worker thread.
  const CStringEx strSiteBefore = m_pDataModel->GetSiteName();
  const CStringEx strBefore = m_pDataModel->GetAccessToken();

  CSessionEventLock lock(m_lpszRefreshEventName);
  KX_TRACE_DETAIL("Before WaitForSingleObject");
  const CSessionEventLock::EResult waited = lock.Acquire(kEventWaitLimitMs);
  KX_TRACE_DETAIL("After WaitForSingleObject");
  if (waited == CSessionEventLock::EResult::kTimedOut) {
    KX_TRACE_ERROR("COAuthManager::RefreshAccessTokenImpl: the refresh event stayed taken",
                   KX_NAMED("dwWaitMs", kEventWaitLimitMs));
    return E_FAIL;
  }
  // Without the event (it could not be created) the refresh runs all the same.

  const CStringEx strSiteUrl = m_pDataModel->GetSiteName();
  const CStringEx strAfter = m_pDataModel->GetAccessToken();
  if (strSiteUrl.CompareNoCase(strSiteBefore) == 0 && strAfter.GetLength() > 0 && strAfter != strBefore) {
    KX_TRACE_DETAIL("Already get new accesstoken");
    return S_OK;
  }

  KX_TRACE_DETAIL("Need refresh accesstoken");
  CRefreshByTokenOutcome byToken;
  OAuthApiResult result = RefreshAccessTokenByRefreshToken(strSiteUrl, byToken);
  bool bStored = byToken.bStored;
  if (IsRefreshTokenRejected(result.m_strError)) {
    // Only the token that was refused: one that another process stored meanwhile stays.
    m_pDataModel->ClearOAuthRefreshToken(byToken.strSentRefreshToken, strSiteUrl);
    result = m_pDataModel->IsPasswordLogin() ? RefreshAccessTokenByUserNamePassword(strSiteUrl)
                                             : RefreshAccessTokenByEmbedBrowser(strSiteUrl);
    bStored = SaveTokenData(result, strSiteUrl);
  }

  if (!result.m_Info.m_strAccessToken.empty()) {
    if (bStored) return S_OK;
    KX_TRACE_ERROR("COAuthManager::RefreshAccessTokenImpl: the new token could not be stored");
    return E_FAIL;
  }
  return COAuthApiResponseCheck::ErrorCode2HResult(result.m_strError);
}

bool COAuthManager::SaveTokenData(const OAuthApiResult& result, const CStringEx& strSiteUrl) {
  KX_SCOPE("COAuthManager::SaveTokenData", KX_NAMED("result.m_strError.c_str()", result.m_strError),
           KX_NAMED("result.m_strMessage.c_str()", result.m_strMessage),
           KX_NAMED("result.m_Info.m_strAccessToken.length()", result.m_Info.m_strAccessToken.length()),
           KX_NAMED("result.m_Info.m_strRefreshToken.length()", result.m_Info.m_strRefreshToken.length()));
  if (result.m_Info.m_strAccessToken.empty()) return false;
  return m_pDataModel->SetTokenInfo(result.m_Info, strSiteUrl);
}
