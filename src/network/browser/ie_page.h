// Internal: the page state of an Internet Explorer window driven through COM.
#pragma once

#include <windows.h>

#include <exdisp.h>
#include <mshtml.h>
#include <wrl/client.h>

namespace kx::network {

// Polls the browser every 100 ms, blocking the calling thread: first until its ready state is
// complete or cannot be read, then until it is no longer busy or that cannot be read. False when
// limitMs passed first.
bool WaitForPageComplete(IWebBrowser2* browser, DWORD limitMs);

// The HTML document that the browser shows; empty when it shows none or cannot be asked.
Microsoft::WRL::ComPtr<IHTMLDocument2> HtmlDocumentOf(IWebBrowser2* browser);

}  // namespace kx::network
