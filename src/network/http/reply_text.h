// Turning reply bytes into text, in one pass over the bytes.
#pragma once

#include <windows.h>

#include <wininet.h>

#include <string>

#include "foundation/text/string_ex.h"

namespace kx::network {

// False when the reply announced a Content-Length and fewer bytes came: the connection was cut.
// The internet client may end such a read without an error.
bool IsReplyComplete(HINTERNET hRequest, unsigned __int64 nBytesRead);
// The number of bytes before the first NUL of the chunk (all of them when there is none).
size_t LengthBeforeNul(const char* pBytes, size_t nBytes) noexcept;
// The bytes decoded as UTF-8 (invalid sequences become U+FFFD); empty for no bytes.
CStringEx Utf8BytesToText(const std::string& bytes);
// The bytes decoded in the given code page.
CStringEx CodePageBytesToText(const std::string& bytes, UINT nCodePage);
inline CStringEx AnsiBytesToText(const std::string& bytes) { return CodePageBytesToText(bytes, CP_ACP); }

}  // namespace kx::network
