// Runs work on the thread that made the dispatcher, through that thread's message loop: how the
// stand-ins hand Chromium's events and replies to their callers' thread, never inside the call
// that started them.
//
// Threading: make and destroy it on the owning thread; Post from any thread.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace kx::devtools {

class CThreadDispatcher {
  struct CQueue {
    std::mutex lock;
    std::deque<std::function<void()>> work;
    HWND window = nullptr;  // NULL once the dispatcher is gone
  };

 public:
  using Work = std::function<void()>;

  // A handle for other threads; safe to use after the dispatcher is gone (Post then returns
  // FALSE and drops the work on the calling thread).
  class CPoster {
   public:
    bool Post(Work work) const;

   private:
    friend class CThreadDispatcher;
    std::shared_ptr<CQueue> m_queue;
  };

  CThreadDispatcher();
  CThreadDispatcher(const CThreadDispatcher&) = delete;
  CThreadDispatcher& operator=(const CThreadDispatcher&) = delete;
  // Work not run yet is dropped.
  ~CThreadDispatcher();

  bool IsValid() const { return m_window != nullptr; }
  CPoster Poster() const;
  bool Post(Work work) const { return Poster().Post(std::move(work)); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void RunQueued(const std::shared_ptr<CQueue>& queue);

  std::shared_ptr<CQueue> m_queue = std::make_shared<CQueue>();
  HWND m_window = nullptr;
};

}  // namespace kx::devtools
