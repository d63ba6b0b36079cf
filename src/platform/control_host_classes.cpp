#include "platform/control_host_classes.h"

#include <atomic>

#include "platform/ax_host.h"

namespace kx::platform {
namespace {

// The message names that every host of these class names answers, whichever library
// registered the classes first in the process, so that each finds the other's controls.
constexpr wchar_t kGetHostMessageName[] = L"WM_ATLGETHOST";
constexpr wchar_t kGetControlMessageName[] = L"WM_ATLGETCONTROL";

std::atomic<UINT> g_getHostMessage{0};
std::atomic<UINT> g_getControlMessage{0};

BOOL RegisterOne(HINSTANCE instance, const wchar_t* name) {
  WNDCLASSEXW existing{sizeof(existing)};
  if (::GetClassInfoExW(instance, name, &existing)) return TRUE;
  WNDCLASSEXW wc{sizeof(wc)};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = ControlHostWindowProc;
  wc.cbWndExtra = CAxHost::kWindowExtraBytes;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  return ::RegisterClassExW(&wc) != 0;
}

}  // namespace

BOOL RegisterControlHostClasses(HINSTANCE instance) {
  g_getHostMessage = ::RegisterWindowMessageW(kGetHostMessageName);
  g_getControlMessage = ::RegisterWindowMessageW(kGetControlMessageName);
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
  return CAxHost::WindowProcedure(window, message, wParam, lParam);
}

}  // namespace kx::platform
