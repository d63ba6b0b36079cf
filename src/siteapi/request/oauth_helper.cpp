#include "siteapi/request/oauth_helper.h"

#include <functional>
#include <string>

#include "foundation/trace/trace.h"
#include "foundation/window/sync_wnd.h"
#include "network/browser/url_helpers.h"
#include "siteapi/request/site_oauth.h"

namespace {

constexpr wchar_t kSyncClassPrefix[] = L"oauth.help.class-";

// Owns the window through the interface that the completion posts to; NULL when the window
// cannot be made.
std::shared_ptr<ISyncToMainThread> MakeSyncWindow() {
  const std::wstring className = std::wstring(kSyncClassPrefix) + CreateGuidString().GetString();
  auto spWindow = std::make_shared<CSyncWnd>(className.c_str());
  if (spWindow->GetHwnd() == nullptr) return nullptr;
  return std::shared_ptr<ISyncToMainThread>(spWindow, spWindow.get());
}

}  // namespace

CRvCtrlOAuthHelper::CRvCtrlOAuthHelper() : m_spCtrlHelper(std::make_shared<CRvCtrlHelper>(this)) {}

CRvCtrlOAuthHelper::~CRvCtrlOAuthHelper() {
  // The window first: a completion that still locks it posts into a window that is going away.
  m_spSyncWnd.reset();
  m_spCtrlHelper.reset();
}

void CRvCtrlOAuthHelper::DoRefreshOAuth() {
  KX_SCOPE("CRvCtrlOAuthHelper::DoRefreshOAuth");
  {
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_spSyncWnd) m_spSyncWnd = MakeSyncWindow();
    if (m_spSyncWnd) {
      std::weak_ptr<CRvCtrlHelper> wpHelper = m_spCtrlHelper;
      std::weak_ptr<ISyncToMainThread> wpWindow = m_spSyncWnd;
      kx::siteapi::RequestTokenRefresh([wpHelper, wpWindow](long hr) {
        const std::shared_ptr<ISyncToMainThread> spWindow = wpWindow.lock();
        if (!spWindow) return;
        spWindow->Post([wpHelper, hr] {
          const std::shared_ptr<CRvCtrlHelper> spHelper = wpHelper.lock();
          if (spHelper && spHelper->m_pOwner) spHelper->m_pOwner->OnGetOAuthToken(hr);
        });
      });
      return;
    }
  }
  // No result could come back to this thread: the refresh fails here, and the next call tries
  // to make the window again.
  KX_TRACE_ERROR("CRvCtrlOAuthHelper::DoRefreshOAuth: no window for the result; no refresh");
  OnGetOAuthToken(E_FAIL);
}
