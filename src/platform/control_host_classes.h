// The window classes that host an ActiveX control in a dialog ("AtlAxWin140" and its licensed
// twin "AtlAxWinLic140", the names that dialog templates use), and the two registered messages
// through which a host window is asked for its host object and its control.
#pragma once

#include <windows.h>

namespace kx::platform {

inline constexpr wchar_t kControlHostClass[] = L"AtlAxWin140";
inline constexpr wchar_t kControlHostLicClass[] = L"AtlAxWinLic140";

// Registers both classes for `instance` and the two messages; safe to call again. FALSE when a
// class could not be registered.
BOOL RegisterControlHostClasses(HINSTANCE instance);
void UnregisterControlHostClasses(HINSTANCE instance);

// The registered messages (0 before registration).
UINT ControlHostGetHostMessage();
UINT ControlHostGetControlMessage();

// The window procedure of both classes. Until a control is created in the window it behaves as
// a plain child window.
LRESULT CALLBACK ControlHostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kx::platform
