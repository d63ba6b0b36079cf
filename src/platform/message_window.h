// CMessageWindow: base of the module's own hidden and message-only windows.
//
// A derived class describes its window class and window, calls CreateMessageWindow on the thread
// whose message loop shall serve it, and handles messages in OnMessage. The base
// - registers each window class once per module instance (the first description of a name wins)
//   and unregisters the classes when the module unloads;
// - routes the window procedure to OnMessage of the attached object; messages before the object
//   is attached and after it is detached go to the default window procedure;
// - never lets an exception leave the window procedure;
// - destroys the window on the thread that owns it.
//
// Two ways to end a window:
// - DestroyMessageWindow (also run by the base destructor) detaches the object first, so it sees
//   no WM_DESTROY. On the owning thread the window is destroyed at once; on another thread it is
//   asked to close itself (WM_CLOSE, served by the default window procedure), which is safe only
//   while the owning thread is not inside OnMessage of this object.
// - CloseMessageWindow keeps the object attached until the window is gone: it sees WM_DESTROY and
//   then OnFinalMessage, where it may delete itself. Objects that the window itself keeps alive use
//   this form, and then may be closed from any thread.
//
// An object may be destroyed from inside its own OnMessage: the base touches it no more once the
// call returns.
#pragma once

#include <windows.h>

#include <atomic>

namespace kx::platform {

// How a window class is registered. Instance handle and window procedure are the base's own.
struct WindowClassSpec {
  const wchar_t* name = nullptr;
  UINT style = 0;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
};

// How the window is created. Pass HWND_MESSAGE as the parent for a message-only window.
struct WindowSpec {
  const wchar_t* title = L"";
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int width = CW_USEDEFAULT;
  int height = CW_USEDEFAULT;
};

class CMessageWindow {
 public:
  CMessageWindow(const CMessageWindow&) = delete;
  CMessageWindow& operator=(const CMessageWindow&) = delete;

  // The window while the object is attached to it, else NULL. Readable from any thread.
  HWND GetHwnd() const noexcept { return m_hWnd.load(); }
  bool IsWindowAlive() const noexcept;

 protected:
  CMessageWindow() noexcept = default;
  virtual ~CMessageWindow();

  // Registers the class when needed and creates the window on the calling thread, which then
  // owns it. False when the class cannot be registered, the window cannot be created or the
  // object still has a window; GetLastError tells why.
  bool CreateMessageWindow(const WindowClassSpec& windowClass, const WindowSpec& window) noexcept;

  // Detaches the object and ends its window, as described above. True when there was no window,
  // or it was destroyed or asked to close.
  bool DestroyMessageWindow() noexcept;

  // Ends the window and leaves the object attached until it is gone, as described above. True
  // when there was no window, or it was destroyed or asked to close.
  bool CloseMessageWindow() noexcept;

  // Called on the window's thread for each message while the object is attached. Return true and
  // set result when the message is handled; false passes it to the default window procedure. An
  // exception is dropped with a line to the debugger output; the message then yields 0.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

  // Called on the window's thread once the attached window is gone (after WM_NCDESTROY, with the
  // object already detached). The object may delete itself here.
  virtual void OnFinalMessage() noexcept {}

 private:
  static LRESULT CALLBACK WindowProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  static CMessageWindow* AttachedObject(HWND hWnd) noexcept;
  void Detach(HWND hWnd) noexcept;
  static bool EndWindow(HWND hWnd) noexcept;

  std::atomic<HWND> m_hWnd{nullptr};
};

}  // namespace kx::platform
