#include "window_manager.h"

#include <algorithm>

namespace kx::vdk {

void CWindowManager::AddHandler(IWndMsgHandler* handler) {
  if (!handler) return;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_handlers.push_back(handler);
  }
  handler->Attach(this);
}

void CWindowManager::RemoveHandler(IWndMsgHandler* handler) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
}

bool CWindowManager::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  std::vector<IWndMsgHandler*> handlers;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    handlers.assign(m_handlers.rbegin(), m_handlers.rend());
  }
  for (IWndMsgHandler* handler : handlers) {
    BOOL handled = FALSE;
    handler->ProcessWindowMessage(message, &handled, wParam, lParam, result, 0);
    if (handled) return true;
  }
  return false;
}

}  // namespace kx::vdk
