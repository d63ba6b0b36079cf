// The page title for kMsgGetTitle.
#pragma once

#include <string>

#include "platform/webview2.h"

namespace kx::vdk {

// Sets *title, a string of the calling module, to the browser's document title (empty when there
// is none) and returns the HRESULT of reading it; E_POINTER for a NULL title and
// HRESULT_FROM_WIN32(ERROR_INVALID_STATE) without a browser.
HRESULT FillPageTitle(ICoreWebView2* webView, std::wstring* title);

}  // namespace kx::vdk
