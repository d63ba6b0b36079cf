// CSyncWnd: a hidden window that runs posted callables on the thread that created it.
//
// Construct it on the thread whose message loop shall run the callables (the user-interface
// thread); the module has no loop of its own and relies on the host's. Post may be called from
// any thread, also while another thread calls Destroy; it must not overlap the destructor, so a
// posting thread holds a reference to the object. The object may be destroyed on any thread:
// callables still pending then are destroyed on that thread without running, and the window
// ends on its own thread.
//
// The window runs only callables that this object queued: WM_SYNCCALL says "run the next queued
// callable" and carries no pointer, so the message from anyone else can start nothing foreign.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <mutex>

#include "foundation/text/string_ex.h"
#include "foundation/window/msg_wnd.h"
#include "foundation/window/sync_to_main_thread.h"

// Posted by CSyncWnd to its own window, once per queued callable; wParam and lParam are 0.
constexpr UINT WM_SYNCCALL = WM_USER + 1;

class CSyncWnd : public CMsgWnd, public ISyncToMainThread {
 public:
  // Keeps the window-class name and creates the window on the calling thread.
  explicit CSyncWnd(const wchar_t* className);
  ~CSyncWnd() override;

  // Creates the window when there is none; TRUE when the window exists.
  BOOL Create() override;
  // Destroys the window and the callables still pending; TRUE when there was no window.
  BOOL Destroy() override;
  int Reserved() override { return 0; }

  // Queues the callable and posts WM_SYNCCALL. Without a window, or when the post fails, the
  // callable is destroyed at once and never runs.
  void Post(std::function<void()> fn) override;

 private:
  class CQueueWindow;

  std::shared_ptr<CQueueWindow> CurrentWindow() const;

  CStringEx m_strClassName;
  mutable std::mutex m_lockWindow;  // guards m_spWindow against Post from other threads
  std::shared_ptr<CQueueWindow> m_spWindow;
};
