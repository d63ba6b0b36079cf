// The one call that hands a std::wstring to the window library: the page title of its WebView2
// control. Both modules must therefore be built with the same C++ runtime and standard library
// (the same toolchain and version), as the shipped pair is. User-interface thread.
#pragma once

#include <windows.h>

#include <string>

namespace kx::signin {

// The control's page title into `title`; the HRESULT of reading it.
HRESULT QueryPageTitle(HWND hControl, std::wstring& title);

}  // namespace kx::signin
