// Calls into the sibling module kxVEYUI64.dll, which lies in this module's own folder. Every call
// loads it by its full path, resolves one export, calls it once and releases it again, so nothing
// is kept between calls and the module works without the sibling: a missing module or export is a
// failed call, without a trace. Callable from any thread; the embedded-browser sign-in blocks its
// caller for the whole interactive sign-in and belongs on a worker thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "foundation/text/string_ex.h"
#include "platform/unique_resource.h"

namespace kx::network {

// The folder of this code joined with the sibling's file name; empty when the folder is unknown.
std::wstring SiblingModulePath();

// The sibling loaded by its full path; an empty owner when it cannot be loaded.
kx::platform::CModuleHandle LoadSiblingModule();

enum class SiblingCall {
  kDone,         // the sibling returned a text
  kRefused,      // the sibling was called and returned none
  kUnavailable,  // the module or the export is missing; nothing was called
};

// The sibling's string cipher (the older protected form of stored login values). out is written
// only when the result is kDone. A NULL input is refused without a call.
SiblingCall SiblingEncryptString(const wchar_t* lpszPlain, CStringEx& strProtected);
SiblingCall SiblingDecryptString(const wchar_t* lpszProtected, CStringEx& strPlain);

// Runs the sibling's embedded-browser sign-in for the site and, while the sibling is still loaded,
// hands its reply text (Base64 of the UTF-8 token reply; possibly empty) to fnOnReply. False, and
// fnOnReply is not called, when the sibling or its export is missing.
bool SiblingGetOAuthTokenByEmbedBrowser(const wchar_t* lpszSiteUrl,
                                        const std::function<void(const std::wstring&)>& fnOnReply);

// Hands the login request's reply to the sibling. False when the sibling or its export is missing.
bool SiblingSetDefaultSetting(const wchar_t* lpszSiteUrl, const wchar_t* lpszUserId,
                              const wchar_t* lpszReply);

}  // namespace kx::network

// The string-cipher wrappers of the stored login values: S_OK when the sibling returned a text
// (then in strOut), else E_FAIL with strOut unchanged.
HRESULT EncryptStringFuc(CStringEx strPlain, CStringEx& strOut);
HRESULT DecryptStringFuc(CStringEx strProtected, CStringEx& strOut);
