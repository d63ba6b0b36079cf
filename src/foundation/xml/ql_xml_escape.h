// The escaping of CQLXML values. Any thread.
#pragma once

#include <string>

namespace kx::xml {

// & first, then < > " ' as entities. NULL gives "".
std::wstring EscapeQLValue(const wchar_t* text);
// &lt; &gt; &quot; &apos; and then &amp; back.
std::wstring UnescapeQLValue(const wchar_t* text);

}  // namespace kx::xml
