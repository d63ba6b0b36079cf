// The exports of the sibling module kxVEYUI64.dll that this module calls, as function types. Both
// sides are built with the same compiler and C++ runtime: one export takes a std::wstring.
#pragma once

#include <windows.h>

#include <string>

namespace kx::network {

inline constexpr wchar_t kSiblingModuleName[] = L"kxVEYUI64.dll";

// "EncryptString" and "DecryptString": *pbstrOut (NULL on entry) receives the protected or plain
// text, or stays NULL on failure; the caller frees it with SysFreeString. The result is not used.
using SiblingCipherFn = HRESULT (*)(const wchar_t* lpszIn, BSTR* pbstrOut);
inline constexpr char kSiblingEncryptExport[] = "EncryptString";
inline constexpr char kSiblingDecryptExport[] = "DecryptString";

// "GetOAuthTokenByEmbedBrowser": runs the interactive sign-in for the site and returns when it is
// over, leaving in *pstrReply the Base64 text of the UTF-8 JSON token reply (empty on failure).
// hParent is NULL and nReserved 0. The result is not used.
using SiblingEmbedBrowserSignInFn = HRESULT (*)(HWND hParent, const wchar_t* lpszSiteUrl, int nReserved,
                                                std::wstring* pstrReply);
inline constexpr char kSiblingEmbedBrowserSignInExport[] = "GetOAuthTokenByEmbedBrowser";

// "setDefaultSetting": hands over the reply of the login request (the site URL "https://server/site",
// the user id given to that request, the reply text). Called for its effect; the result is not used.
using SiblingSetDefaultSettingFn = HRESULT (*)(const wchar_t* lpszSiteUrl, const wchar_t* lpszUserId,
                                               const wchar_t* lpszReply);
inline constexpr char kSiblingSetDefaultSettingExport[] = "setDefaultSetting";

}  // namespace kx::network
