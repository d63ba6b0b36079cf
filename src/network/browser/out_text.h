// Internal: handing texts out through the `wchar_t** out` parameters of url_helpers.h.
#pragma once

#include <windows.h>

#include <string_view>

namespace kx::network {

// Deletes what *out holds and sets it to NULL.
inline void FreeOutText(wchar_t** out) noexcept {
  delete[] *out;  // the out-parameter contract hands texts over as new[] blocks
  *out = nullptr;
}

// *out = a new[] copy of text with its terminator and `spare` further zero characters. FALSE, with
// *out NULL, when memory runs out. Does not free what *out held.
bool HandOutText(wchar_t** out, std::wstring_view text, size_t spare = 0) noexcept;

}  // namespace kx::network
