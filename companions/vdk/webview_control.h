// The library's WebView2 control: a child window (class VDK_WEBVIEW2_CONTROL_CLASS) of a library
// dialog that hosts one WebView2 browser and speaks the control protocol of vdk_library.h.
//
// Once its dialog's message loop runs, the control asks its parent for the user-data folder
// (kNotifyUserDataFolder), loads the loader and creates environment and controller; it then
// reports kNotifyControlInitialised, or kNotifyNoBrowser when any step fails. It keeps the
// browser's bounds to its client area and passes focus on to it. Everything runs on the thread
// that created the window; the browser's completions come through that thread's message loop.
#pragma once

#include <windows.h>

namespace kx::vdk {

// Registers the control's class for this library; safe to call again. FALSE when it failed.
BOOL RegisterWebViewControlClass();
// At unload of this library, when no such control exists any longer.
void UnregisterWebViewControlClass();

}  // namespace kx::vdk
