// The run's own hidden window on the user-interface thread: one-shot timers for the time-out and
// the scheduled calls, and the message loop that waits for the module's answer.
//
// The timers belong to a window, not to the thread, so that they fire also while a nested message
// loop (the module's, or a dialog's) dispatches the messages.
#pragma once

#include <windows.h>

#include <functional>
#include <map>

namespace kxhost {

class CRunWindow {
 public:
  CRunWindow();
  ~CRunWindow();
  CRunWindow(const CRunWindow&) = delete;
  CRunWindow& operator=(const CRunWindow&) = delete;

  bool IsValid() const { return m_window != nullptr; }

  // Runs action once, from this thread's message loop, after delayMs.
  void After(DWORD delayMs, std::function<void()> action);

  // Dispatches this thread's messages until finished() holds or a WM_QUIT arrives; returns
  // finished().
  bool Pump(const std::function<bool()>& finished);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);

  HWND m_window = nullptr;
  UINT_PTR m_nextId = 1;
  std::map<UINT_PTR, std::function<void()>> m_actions;
};

// A visible top-level window of this program, for the module to own its login dialog.
class CParentWindow {
 public:
  CParentWindow();
  ~CParentWindow();
  CParentWindow(const CParentWindow&) = delete;
  CParentWindow& operator=(const CParentWindow&) = delete;
  HWND Get() const { return m_window; }

 private:
  HWND m_window = nullptr;
};

}  // namespace kxhost
