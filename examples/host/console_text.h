// Writing lines to this program's standard output and standard error: UTF-16 to a console,
// UTF-8 to a pipe or file. Lines end with CR LF.
#pragma once

#include <string>
#include <string_view>

namespace kxhost {

void PrintLine(std::wstring_view line);
void PrintErrorLine(std::wstring_view line);

// "TRUE" or "FALSE".
std::wstring BoolText(int value);

}  // namespace kxhost
