// CMyTimerWnd<X>: the hidden window of CMyTimer. It turns each WM_TIMER into X::OnTimer on the
// window's thread, guarded against re-entry: a tick that arrives while an OnTimer of the same
// instantiation runs on that thread (for example from a dialog's nested message loop) is dropped.
// Ticks of other instantiations still arrive.
#pragma once

#include <windows.h>

#include <exception>

#include "foundation/trace/trace.h"
#include "platform/message_window.h"

template <class X>
class CMyTimerWnd : public kx::platform::CMessageWindow {
 public:
  CMyTimerWnd() = default;
  ~CMyTimerWnd() override = default;

  // Creates the window on the calling thread; X's OnTimer receives the ticks from then on.
  bool CreateFor(X* owner) noexcept {
    m_pOwner = owner;
    kx::platform::WindowClassSpec windowClass;
    windowClass.name = kClassName;
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(kBackgroundBrush));
    kx::platform::WindowSpec window;
    window.title = kTitle;
    window.style = WS_CAPTION;
    window.x = window.y = window.width = window.height = 0;
    return CreateMessageWindow(windowClass, window);
  }

  // Takes pending ticks of this window out of the thread's queue, then detaches and destroys
  // the window. On the window's thread only; a quit message met on the way is posted again.
  void DestroyDroppingTicks() noexcept {
    const HWND hWnd = GetHwnd();
    if (!hWnd) return;
    MSG msg{};
    while (::PeekMessageW(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
    }
    DestroyMessageWindow();
  }

  // The message map: only map 0, and of it only WM_TIMER is handled.
  virtual BOOL ProcessWindowMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId) {
    if (mapId != 0) return FALSE;
    if (message != WM_TIMER) return FALSE;  // WM_DESTROY and the rest: default processing
    BOOL handled = TRUE;
    if (!s_bInOnTimer) {
      CInOnTimer guard;
      if (m_pOwner) CallOwner(wParam, lParam, handled);
    }
    result = 0;
    return handled;
  }

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    return ProcessWindowMessage(GetHwnd(), message, wParam, lParam, result, 0) != FALSE;
  }

 private:
  static constexpr wchar_t kClassName[] = L"MyTimerModule";
  static constexpr wchar_t kTitle[] = L"MyTimerMsgWnd";
  static constexpr int kBackgroundBrush = 5;

  // Per instantiation and per thread: only the window's own thread runs its OnTimer.
  static inline thread_local bool s_bInOnTimer = false;

  struct CInOnTimer {
    CInOnTimer() noexcept { s_bInOnTimer = true; }
    ~CInOnTimer() { s_bInOnTimer = false; }
    CInOnTimer(const CInOnTimer&) = delete;
    CInOnTimer& operator=(const CInOnTimer&) = delete;
  };

  void CallOwner(WPARAM wParam, LPARAM lParam, BOOL& handled) {
    try {
      m_pOwner->OnTimer(WM_TIMER, wParam, lParam, handled);
    } catch (const std::exception& e) {
      KX_TRACE_ERROR("CMyTimerWnd::ProcessWindowMessage: OnTimer threw", KX_NAMED("what", e.what()),
                     KX_NAMED("timerId", static_cast<unsigned __int64>(wParam)));
    } catch (...) {
      KX_TRACE_ERROR("CMyTimerWnd::ProcessWindowMessage: OnTimer threw",
                     KX_NAMED("timerId", static_cast<unsigned __int64>(wParam)));
    }
  }

  X* m_pOwner = nullptr;
};
