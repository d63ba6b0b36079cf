// Pictures of real windows for a person to look at: when KX_SCREENSHOT_DIR names a folder, a
// test may save what a window shows there as NAME.bmp. Without it nothing is written. `paint`
// runs after the window was redrawn, before the picture is taken, for what the window's owner
// would draw itself.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/unique_resource.h"

namespace kx::test {

inline void SaveWindowImageIfAsked(HWND window, const std::wstring& name,
                                   const std::function<void()>& paint = nullptr) {
  wchar_t folder[MAX_PATH] = {};
  if (!::GetEnvironmentVariableW(L"KX_SCREENSHOT_DIR", folder, MAX_PATH) || !window) return;
  ::ShowWindow(window, SW_SHOWNA);
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  if (paint) paint();
  RECT frame{};
  ::GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  if (width <= 0 || height <= 0) return;

  BITMAPINFOHEADER header{sizeof(header), width, height, 1, 24, BI_RGB};
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  std::vector<char> pixels(stride * height);
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
  ::SelectObject(memory, old);
  ::GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header),
              DIB_RGB_COLORS);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);

  BITMAPFILEHEADER file{0x4D42};
  file.bfOffBits = sizeof(file) + sizeof(header);
  file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
  platform::CHandle out(::CreateFileW((std::wstring(folder) + L"\\" + name + L".bmp").c_str(), GENERIC_WRITE,
                                      0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  ::WriteFile(out.Get(), &file, sizeof(file), &written, nullptr);
  ::WriteFile(out.Get(), &header, sizeof(header), &written, nullptr);
  ::WriteFile(out.Get(), pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
}

}  // namespace kx::test
