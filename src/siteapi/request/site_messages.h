// The result messages that the site clients post to the window that asked. The receiver owns what
// lParam carries (see each client's header) and frees it.
#pragma once

#include <windows.h>

// An XML-interface reply: wParam MAKELONG(result, request type).
inline constexpr UINT WM_XMLRESPONSE = WM_USER + 50;
// A URL-interface reply: wParam MAKELONG(outcome, URL type).
inline constexpr UINT WM_URLRESPONSE = WM_USER + 51;
// A token refresh failed: wParam the failure HRESULT (sign-extended), lParam 0. Sent after every
// parked request of the client has had its own result message.
inline constexpr UINT WM_OAUTHFAILED = WM_USER + 52;

// What a request object hands to OnOpened when the site did not answer within its limit.
inline constexpr wchar_t kRequestTimeOutReply[] = L"1 MINUTE TIME OUT";
