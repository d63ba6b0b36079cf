// UTF-8 and UTF-16 conversions for the protocol's texts. Invalid input is replaced, never refused.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kx::devtools {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

}  // namespace kx::devtools
