// CMyTimer<T>: mix-in base that gives T timers on a hidden window of its own.
//
// T derives from CMyTimer<T>, passes `this` to its constructor and implements OnTimer. The first
// SetTimer creates the window on the calling thread; from then on that thread owns it: ticks and
// OnTimer run there, and T must be destroyed there. There is no kill operation: stop a timer
// with ::KillTimer(GetTimerWindow(), id).
//
// Ticks of one instantiation are never re-entered (see CMyTimerWnd): while one T runs OnTimer,
// ticks of every other T on that thread are dropped.
#pragma once

#include <windows.h>

#include "foundation/window/my_timer_wnd.h"

template <class T>
class CMyTimer {
 public:
  CMyTimer& operator=(const CMyTimer&) = delete;

  // Destroys the window with its timers; pending ticks are removed first and never reach
  // OnTimer.
  virtual ~CMyTimer() { m_wndTimer.DestroyDroppingTicks(); }

  // Called on the window's thread for each tick; message is WM_TIMER and timerId the id.
  virtual void OnTimer(UINT message, WPARAM timerId, LPARAM param, BOOL& handled) = 0;

  // Sets (or resets) the system timer `id` on the window, creating the window first when there
  // is none. The system's timer result; 0 when the window cannot be created.
  UINT_PTR SetTimer(UINT id, UINT milliseconds) {
    if (!m_wndTimer.IsWindowAlive() && !m_wndTimer.CreateFor(this)) return 0;
    return ::SetTimer(m_wndTimer.GetHwnd(), id, milliseconds, nullptr);
  }

  // The timer window, NULL before the first SetTimer.
  HWND GetTimerWindow() const noexcept { return m_wndTimer.GetHwnd(); }

 protected:
  T* m_pOwner;  // the object that derives from this part

 private:
  // Only T makes its own timer part.
  friend T;
  explicit CMyTimer(T* owner) noexcept : m_pOwner(owner) {}
  CMyTimer(const CMyTimer&) = delete;

  CMyTimerWnd<CMyTimer<T>> m_wndTimer;
};
