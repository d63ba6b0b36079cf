// A window of the library: its Win32 window and the handlers attached to it, in attach order.
#pragma once

#include <mutex>
#include <vector>

#include "platform/vdk_library.h"

namespace kx::vdk {

class CWindowManager {
 public:
  explicit CWindowManager(HWND window = nullptr) : m_hWnd(window) {}

  HWND Window() const { return m_hWnd; }
  void SetWindow(HWND window) { m_hWnd = window; }

  void AddHandler(IWndMsgHandler* handler);
  void RemoveHandler(IWndMsgHandler* handler);
  // Offers a message to the handlers, newest first, until one handles it.
  bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

 private:
  HWND m_hWnd;
  std::mutex m_lock;
  std::vector<IWndMsgHandler*> m_handlers;
};

}  // namespace kx::vdk
