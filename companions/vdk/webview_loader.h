// WebView2Loader.dll, which creates the browser's environment. Any thread.
#pragma once

#include "platform/webview2.h"

namespace kx::vdk {

// The loader's environment factory. The loader is taken from this library's own folder, else
// from the system folder, never from the search path; once found it stays loaded until
// FreeWebView2Loader, and a loader that was not found is looked for again on the next call.
// NULL when there is none; then *failure says why.
platform::CreateWebView2EnvironmentFn WebView2EnvironmentFactory(HRESULT* failure);

// At unload of this library, when no browser object of the loader can be alive any longer.
void FreeWebView2Loader();

}  // namespace kx::vdk
