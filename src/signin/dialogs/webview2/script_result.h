// Reading the field script's result: the JSON text that the browser gives back. Any thread.
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace kx::signin {

// The string members of the result object, UTF-8 (a name met twice keeps its first value), and
// the "errorcode" member read as a base-10 number (0 when it holds none or one out of range; left
// unchanged when the member is missing). False for an empty text, "null", text that is not JSON
// or not an object; then `fields` is left as it was.
bool ParseScriptResult(const wchar_t* json, std::map<std::string, std::string>& fields, LONG& errorCode);

// The number at the start of a text, as strtol reads it in base 10; 0 for none or out of range.
LONG ReadErrorCode(const std::string& text);

}  // namespace kx::signin
