// The window classes that host an ActiveX control in a dialog ("AtlAxWin140" and its licensed
// twin "AtlAxWinLic140", the names that dialog templates use), and the two registered messages
// through which a host window is asked for its host object and its control. What a window of
// these classes does is told in ax_host.h.
#pragma once

#include <windows.h>

namespace kx::platform {

inline constexpr wchar_t kControlHostClass[] = L"AtlAxWin140";
inline constexpr wchar_t kControlHostLicClass[] = L"AtlAxWinLic140";

// Registers both classes for `instance` and the two messages; safe to call again. A class of
// that name that exists already (these are process-wide classes) is left as it is. FALSE when a
// class could not be registered.
BOOL RegisterControlHostClasses(HINSTANCE instance);
void UnregisterControlHostClasses(HINSTANCE instance);

// The registered messages (0 before registration). Sent to a host window, they yield a borrowed
// IUnknown: of the host object, and of the hosted control (0 when there is none).
UINT ControlHostGetHostMessage();
UINT ControlHostGetControlMessage();

// The window procedure of both classes.
LRESULT CALLBACK ControlHostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kx::platform
