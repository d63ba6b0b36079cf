// A window of the library: its Win32 window and the handlers attached to it. The manager is what
// the exports hand out as "window manager"; callers hold it as an opaque pointer.
//
// Lifetime: a manager lives while its window exists, while a handler is attached, and while it is
// held (during each of its window's messages); the last of the three to end frees it. Exports check a
// pointer against the live managers before they use it, so a stale or foreign pointer does nothing.
// Everything but the registry look-up runs on the window's thread.
#pragma once

#include <vector>

#include "platform/vdk_library.h"

namespace kx::vdk {

class CWindowManager {
 public:
  // A new manager without a window; Discard() frees it while nothing holds on to it yet.
  static CWindowManager* Create();
  // The live manager that `candidate` names, or NULL. Never dereferences an unknown pointer.
  static CWindowManager* FromHandle(void* candidate);

  CWindowManager(const CWindowManager&) = delete;
  CWindowManager& operator=(const CWindowManager&) = delete;

  HWND Window() const { return m_hWnd; }
  void SetWindow(HWND window) { m_hWnd = window; }

  void AddHandler(IWndMsgHandler* handler);
  void RemoveHandler(IWndMsgHandler* handler);
  // Offers a message to the handlers, newest first, until one handles it. A handler detached
  // meanwhile (by an earlier one) is skipped. The caller holds the manager.
  bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // Keeps the manager alive between the two calls, though its window and handlers may go.
  void Hold() { ++m_nHolds; }
  void Unhold();

  // The window is gone: Window() is NULL from now on.
  void OnWindowDestroyed();
  // Frees a manager that never got a window.
  void Discard();

 private:
  CWindowManager() = default;
  ~CWindowManager() = default;
  bool IsAttached(IWndMsgHandler* handler) const;
  // Frees this manager when nothing holds on to it any longer; `this` is gone when it returns true.
  bool ReleaseIfUnused();

  HWND m_hWnd = nullptr;
  bool m_bWindowGone = false;
  int m_nHolds = 0;
  std::vector<IWndMsgHandler*> m_handlers;  // in attach order
};

// Holds a manager for a scope.
class CManagerHold {
 public:
  explicit CManagerHold(CWindowManager& manager) : m_manager(manager) { m_manager.Hold(); }
  ~CManagerHold() { m_manager.Unhold(); }
  CManagerHold(const CManagerHold&) = delete;
  CManagerHold& operator=(const CManagerHold&) = delete;

 private:
  CWindowManager& m_manager;
};

}  // namespace kx::vdk
