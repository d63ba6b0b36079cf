// The text of an XML declaration (the data of the "xml" processing instruction). Any thread.
#pragma once

#include <string>
#include <string_view>

namespace kx::xml {

// The declaration data with its encoding pseudo-attribute set to encoding: the value replaced in
// its own quotes, or the attribute added after the version. Everything else stays as written.
std::wstring WithDeclaredEncoding(std::wstring_view data, std::wstring_view encoding);

}  // namespace kx::xml
