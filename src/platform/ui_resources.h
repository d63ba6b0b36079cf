// Move-only owners of user-interface resources: image lists, GDI objects, icons, window hooks
// and window device contexts. Each closes what it holds when it goes.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "platform/unique_resource.h"

namespace kx::platform {

struct ImageListTraits {
  using Type = HIMAGELIST;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ImageList_Destroy(h); }
};

// Fonts, bitmaps, brushes and the other objects that DeleteObject frees.
template <class Handle>
struct GdiObjectTraits {
  using Type = Handle;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::DeleteObject(h); }
};

struct IconTraits {
  using Type = HICON;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::DestroyIcon(h); }
};

struct HookTraits {
  using Type = HHOOK;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::UnhookWindowsHookEx(h); }
};

using CImageList = UniqueResource<ImageListTraits>;
using CFontHandle = UniqueResource<GdiObjectTraits<HFONT>>;
using CIconHandle = UniqueResource<IconTraits>;
using CHookHandle = UniqueResource<HookTraits>;

// Removes the hook now and tells whether that worked; the owner holds nothing afterwards.
inline BOOL UnhookNow(CHookHandle& hook) noexcept {
  const HHOOK held = hook.Release();
  return held != nullptr ? ::UnhookWindowsHookEx(held) : TRUE;
}

// The device context of a window (NULL: the screen), released when the owner goes.
class CWindowDC {
 public:
  explicit CWindowDC(HWND window) noexcept : m_window(window), m_dc(::GetDC(window)) {}
  ~CWindowDC() {
    if (m_dc != nullptr) ::ReleaseDC(m_window, m_dc);
  }
  CWindowDC(const CWindowDC&) = delete;
  CWindowDC& operator=(const CWindowDC&) = delete;

  HDC Get() const noexcept { return m_dc; }
  explicit operator bool() const noexcept { return m_dc != nullptr; }

 private:
  HWND m_window;
  HDC m_dc;
};

}  // namespace kx::platform
