// The loader's one export, as the window library calls it. The browser and its profile are the
// testbed's own, so the folders and options of the caller are not used.
#include <windows.h>

#include "environment.h"
#include "platform/webview2.h"

extern "C" HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    LPCWSTR browserFolder, LPCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  try {
    return kx::webview2::CEnvironment::Create(handler);
  } catch (...) {
    return E_UNEXPECTED;
  }
}
