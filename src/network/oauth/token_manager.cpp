// The manager's life, its timers and the queries of the site clients.
#include "network/oauth/token_manager.h"

#include <cwchar>
#include <iterator>

#include "foundation/system/registry.h"
#include "foundation/trace/trace.h"
#include "network/credentials/login_values.h"
#include "network/oauth/oauth_response_check.h"

namespace {

// Tokens expire in this many seconds or fewer: refresh before the request.
constexpr __int64 kAboutToExpireSeconds = 60;

std::mutex g_mtxInstance;
std::shared_ptr<COAuthManager> g_pInstance;

bool IsPlainHttp(const wchar_t* lpszUrl) {
  constexpr wchar_t kHttp[] = L"http://";
  constexpr int kHttpLength = static_cast<int>(std::size(kHttp)) - 1;
  return lpszUrl && ::wcslen(lpszUrl) >= kHttpLength &&
         ::CompareStringOrdinal(lpszUrl, kHttpLength, kHttp, kHttpLength, TRUE) == CSTR_EQUAL;
}

}  // namespace

COAuthManager::COAuthManager()
    : CMyTimer<COAuthManager>(this), m_pDataModel(std::make_shared<COAuthDataModel>()) {
  if (!IsSupportOAuth()) {
    KX_TRACE_DETAIL("Set timet to check migration", KX_NAMED(nullptr, "COAuthManager::COAuthManager"));
    SetTimer(kMigrationTimerId, kMigrationDelayMs);
  }
}

COAuthManager::~COAuthManager() {
  if (const HWND hWnd = GetTimerWindow()) {
    ::KillTimer(hWnd, kRefreshCheckTimerId);
    ::KillTimer(hWnd, kMigrationTimerId);
  }
  // Callables still queued are dropped without a call: their refresh never ran to its end.
  const std::lock_guard lock(m_mtxCallback);
  m_vecCallback.clear();
}

std::shared_ptr<COAuthManager> COAuthManager::GetInstance() {
  const std::lock_guard lock(g_mtxInstance);
  if (!g_pInstance) g_pInstance = std::make_shared<COAuthManager>();
  return g_pInstance;
}

bool COAuthManager::IsSupportOAuth() { return kx::network::IsOAuthSupported(); }

bool COAuthManager::NeedRefreshTokenFirstly() {
  if (m_pDataModel->GetAccessToken().GetLength() == 0) {
    KX_TRACE_DETAIL("AccessToken is empty", KX_NAMED(nullptr, "COAuthManager::NeedRefreshTokenFirstly"));
    return true;
  }
  if (m_pDataModel->IsTokenAboutToExpire(kAboutToExpireSeconds)) {
    KX_TRACE_DETAIL("TokenAboutToExpire", KX_NAMED(nullptr, "COAuthManager::NeedRefreshTokenFirstly"));
    return true;
  }
  return false;
}

CStringEx COAuthManager::GetAccessToken(const wchar_t* lpszSiteUrl) {
  if (IsPlainHttp(lpszSiteUrl)) {
    KX_TRACE_WARNING("COAuthManager::GetAccessToken: no token for a plain http URL");
    return {};
  }
  if (IsLoginedSite(lpszSiteUrl)) return GetLoginedSiteAccessToken();
  return m_pDataModel->GetZJAccessToken();
}

CStringEx COAuthManager::GetLoginedSiteAccessToken() {
  if (!m_bRefreshTimerSet) {
    m_bRefreshTimerSet = true;
    SetTimer(kRefreshCheckTimerId, kRefreshCheckPeriodMs);
  }
  return m_pDataModel->GetAccessToken();
}

bool COAuthManager::HasZJAccessToken() { return m_pDataModel->GetZJAccessToken().GetLength() > 0; }

CStringEx COAuthManager::GetRefreshToken() { return m_pDataModel->GetRefreshToken(); }

bool COAuthManager::IsAccessTokenExpire(const wchar_t* lpszReply) {
  if (!IsSupportOAuth()) {
    KX_TRACE_INFO("Not use oauthcallapi", KX_NAMED(nullptr, "COAuthManager::IsAccessTokenExpire"));
    return false;
  }
  DWORD dwGuestMode = 0;
  if (GetRegDWORD(kx::network::LoginValuesRoot(), kx::network::kPluginsKey, L"GuestMode", &dwGuestMode) &&
      dwGuestMode != 0) {
    KX_TRACE_INFO("Guest mode dont use oauth", KX_NAMED(nullptr, "COAuthManager::IsAccessTokenExpire"));
    return false;
  }
  return COAuthResponseCheck::IsAccessTokenExpire(lpszReply);
}

void COAuthManager::OnTimer(UINT /*message*/, WPARAM timerId, LPARAM /*param*/, BOOL& /*handled*/) {
  switch (timerId) {
    case kRefreshCheckTimerId:
      TimerCheckRefreshAccessToken();
      break;
    case kMigrationTimerId:
      ::KillTimer(GetTimerWindow(), kMigrationTimerId);
      if (!IsSupportOAuth()) CheckMigration();
      break;
    default:
      break;
  }
}
