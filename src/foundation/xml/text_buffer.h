// Copying a parser text into a caller's buffer. Any thread.
#pragma once

#include <windows.h>

#include <cstddef>

namespace kx::xml {

// Copies the whole text with its terminating NUL when it fits in capacity characters; otherwise
// (or for a NULL buffer) returns false and leaves the buffer untouched.
bool CopyToBuffer(BSTR text, WCHAR* buffer, size_t capacity) noexcept;

}  // namespace kx::xml
