// Sizes in the units that OLE extents use: HIMETRIC, hundredths of a millimetre.
#pragma once

#include <windows.h>

namespace kx::platform {

inline constexpr int kHimetricPerInch = 2540;
inline constexpr UINT kDefaultDpi = USER_DEFAULT_SCREEN_DPI;

// `cx` by `cy` pixels of `window` (at the window's DPI) in HIMETRIC.
inline SIZEL PixelsToHimetric(HWND window, int cx, int cy) noexcept {
  UINT dpi = window ? ::GetDpiForWindow(window) : 0;
  if (dpi == 0) dpi = kDefaultDpi;
  const int scale = static_cast<int>(dpi);
  return {::MulDiv(cx, kHimetricPerInch, scale), ::MulDiv(cy, kHimetricPerInch, scale)};
}

}  // namespace kx::platform
