/* The window class of the library's WebView2 control, as dialog templates name it. Plain
   preprocessor text, so that resource scripts can include it too. */
#ifndef KX_VDK_WEBVIEW_CONTROL_CLASS_H
#define KX_VDK_WEBVIEW_CONTROL_CLASS_H

#define VDK_WEBVIEW2_CONTROL_CLASS "VDKWebView2Control"

#endif
