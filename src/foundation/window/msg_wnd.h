// CMsgWnd: the common face of the module's hidden message windows.
#pragma once

#include <windows.h>

class CMsgWnd {
 public:
  CMsgWnd() = default;
  CMsgWnd(const CMsgWnd&) = delete;
  CMsgWnd& operator=(const CMsgWnd&) = delete;
  virtual ~CMsgWnd() = default;

  // Make and end the window, on the thread that shall own it. The base has no window and
  // reports success.
  virtual BOOL Create() { return TRUE; }
  virtual BOOL Destroy() { return TRUE; }
  // Kept for the layout that derived windows share; every window here answers 0 and nothing asks.
  virtual int Reserved() { return 0; }

  // The window, or NULL when there is none. For the thread that makes and ends the window.
  HWND GetHwnd() const noexcept { return m_hWnd; }

 protected:
  HWND m_hWnd = nullptr;
};
