// The two JsonCpp forms that the module's stored and exchanged JSON texts use: the styled writer's
// layout (members in ascending key order, three-space indentation, a closing line feed) and the
// classic reader with comments collected. Peers parse and compare these texts, so every JSON text
// of the module is written and read here. Reentrant; any thread.
#pragma once

#include <json/json.h>

#include <string>

namespace kx::json {

// The styled writer's text of the value; a null value gives "null\n".
std::string StyledText(const Json::Value& value);

// The deepest nesting of arrays and objects that the module reads. The module's own texts nest two
// levels; the reader recurses once per level, and the host's thread may have little stack to spare.
inline constexpr unsigned kMaxJsonDepth = 64;

// Parses UTF-8 JSON text into root; false when it does not parse or nests deeper than
// kMaxJsonDepth (root then holds nothing of use).
bool ParseText(const std::string& text, Json::Value& root);

}  // namespace kx::json
