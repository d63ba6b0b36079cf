// The handler objects that the WebView2 login dialog gives the browser. Each is reference counted
// on its own and reaches the dialog through a weak pointer, so that a completion that the browser
// delivers after the dialog is gone is dropped instead of reaching a destroyed object. Called on
// the user-interface thread by the browser; no exception leaves them.
#pragma once

#include <memory>
#include <string>

#include "platform/webview2.h"

class CWebViewLoginDlg;

namespace kx::signin {

// A new navigation-completed handler for the dialog, with one reference for the caller.
ICoreWebView2NavigationCompletedEventHandler* NewNavigationHandler(std::weak_ptr<CWebViewLoginDlg> dialog);
// A new script-completed handler for one run of the field script on the page at `pageUrl`, with
// one reference for the caller.
ICoreWebView2ExecuteScriptCompletedHandler* NewScriptHandler(std::weak_ptr<CWebViewLoginDlg> dialog,
                                                             std::wstring pageUrl);

}  // namespace kx::signin
