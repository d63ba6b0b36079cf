/* The ids of the resource module kxres.dll, which the sign-in module and the window library
   read. They are part of the contract with both and must not change. */
#ifndef KX_RESOURCE_IDS_H
#define KX_RESOURCE_IDS_H

/* The browser-control login dialog and its items (IDOK and IDCANCEL besides). */
#define IDD_BROWSER_LOGIN 1082
#define IDC_PROGRESS_TEXT 1083
#define IDC_BROWSER 1084
#define IDC_PROGRESS_ANIMATION 1085

/* The locale of the login pages' addresses. */
#define IDS_LOGIN_LOCALE 1087

/* The progress animation: nine frames of 19 by 19 pixels side by side; magenta is transparent. */
#define IDB_PROGRESS_STRIP 106

/* The login dialogs' icon. */
#define IDI_SIGN_IN 113

/* The window library's WebView2 login dialog and its WebView2 control. */
#define IDD_WEBVIEW_LOGIN 23033
#define IDC_WEBVIEW 23034

#endif
