#include "platform/control_host_classes.h"

#include <atomic>

namespace kx::platform {
namespace {

std::atomic<UINT> g_getHostMessage{0};
std::atomic<UINT> g_getControlMessage{0};

BOOL RegisterOne(HINSTANCE instance, const wchar_t* name) {
  WNDCLASSEXW existing{sizeof(existing)};
  if (::GetClassInfoExW(instance, name, &existing)) return TRUE;
  WNDCLASSEXW wc{sizeof(wc)};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = ControlHostWindowProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  return ::RegisterClassExW(&wc) != 0;
}

}  // namespace

BOOL RegisterControlHostClasses(HINSTANCE instance) {
  g_getHostMessage = ::RegisterWindowMessageW(L"KXControlHostGetHost");
  g_getControlMessage = ::RegisterWindowMessageW(L"KXControlHostGetControl");
  BOOL host = RegisterOne(instance, kControlHostClass);
  BOOL lic = RegisterOne(instance, kControlHostLicClass);
  return host && lic;
}

void UnregisterControlHostClasses(HINSTANCE instance) {
  ::UnregisterClassW(kControlHostClass, instance);
  ::UnregisterClassW(kControlHostLicClass, instance);
}

UINT ControlHostGetHostMessage() { return g_getHostMessage; }
UINT ControlHostGetControlMessage() { return g_getControlMessage; }

LRESULT CALLBACK ControlHostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace kx::platform
