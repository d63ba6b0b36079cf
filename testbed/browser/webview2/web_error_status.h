// How a failed navigation reads in WebView2's terms.
#pragma once

#include <string>

#include "platform/webview2.h"

namespace kx::webview2 {

// From Chromium's network error text, else from the HTTP status of the document's reply.
COREWEBVIEW2_WEB_ERROR_STATUS WebErrorStatusOf(const std::string& netError, int httpStatus);

}  // namespace kx::webview2
