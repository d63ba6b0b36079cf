#include "window_manager.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace kx::vdk {
namespace {

// The live managers. Exports may be called with any pointer, from any thread.
std::mutex& RegistryLock() {
  static std::mutex* lock = new std::mutex();  // lives as long as the process
  return *lock;
}

std::set<const void*>& Registry() {
  static auto* live = new std::set<const void*>();
  return *live;
}

}  // namespace

CWindowManager* CWindowManager::Create() {
  auto* manager = new CWindowManager();
  std::lock_guard<std::mutex> lock(RegistryLock());
  Registry().insert(manager);
  return manager;
}

CWindowManager* CWindowManager::FromHandle(void* candidate) {
  if (!candidate) return nullptr;
  std::lock_guard<std::mutex> lock(RegistryLock());
  return Registry().count(candidate) ? static_cast<CWindowManager*>(candidate) : nullptr;
}

void CWindowManager::AddHandler(IWndMsgHandler* handler) {
  if (!handler || IsAttached(handler)) return;
  m_handlers.push_back(handler);
  handler->Attach(this);
}

void CWindowManager::RemoveHandler(IWndMsgHandler* handler) {
  m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
  ReleaseIfUnused();
}

bool CWindowManager::IsAttached(IWndMsgHandler* handler) const {
  return std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end();
}

bool CWindowManager::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // A handler may attach or detach handlers, or destroy the window, while it runs.
  const std::vector<IWndMsgHandler*> handlers(m_handlers.rbegin(), m_handlers.rend());
  for (IWndMsgHandler* handler : handlers) {
    if (!IsAttached(handler)) continue;
    BOOL handled = FALSE;
    handler->ProcessWindowMessage(message, &handled, wParam, lParam, result, 0);
    if (handled) return true;
  }
  return false;
}

void CWindowManager::Unhold() {
  --m_nHolds;
  ReleaseIfUnused();
}

void CWindowManager::OnWindowDestroyed() {
  m_hWnd = nullptr;
  m_bWindowGone = true;
  ReleaseIfUnused();
}

void CWindowManager::Discard() {
  m_bWindowGone = true;
  ReleaseIfUnused();
}

bool CWindowManager::ReleaseIfUnused() {
  if (!m_bWindowGone || !m_handlers.empty() || m_nHolds > 0) return false;
  {
    std::lock_guard<std::mutex> lock(RegistryLock());
    Registry().erase(this);
  }
  delete this;
  return true;
}

}  // namespace kx::vdk
