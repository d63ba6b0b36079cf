// The script that the WebView2 login dialog runs on every completed page: it collects the values
// of a fixed set of named form fields into one object, an empty text for each field the page
// lacks. Any thread.
#pragma once

#include <string>

namespace kx::signin {

// The script text, built once.
const std::wstring& FieldScript();

}  // namespace kx::signin
