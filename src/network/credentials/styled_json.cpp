#include "network/credentials/styled_json.h"

#include <algorithm>
#include <exception>

namespace kx::json {

namespace {

// The text's deepest nesting of brackets and braces outside strings and comments, counted up to
// one past the limit.
unsigned NestingDepth(const std::string& text) {
  unsigned depth = 0;
  unsigned deepest = 0;
  for (size_t i = 0; i < text.size() && deepest <= kMaxJsonDepth; ++i) {
    const char ch = text[i];
    if (ch == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (ch == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (ch == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (ch == '[' || ch == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((ch == ']' || ch == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

// These are JsonCpp's older interfaces; their exact output is what the suite's stored files and
// the ticket's token text already hold.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"

std::string StyledText(const Json::Value& value) {
  Json::StyledWriter writer;
  return writer.write(value);
}

bool ParseText(const std::string& text, Json::Value& root) {
  // The reader's own limit (1000 levels) needs more stack than a host's thread may have.
  if (NestingDepth(text) > kMaxJsonDepth) {
    root = Json::Value();
    return false;
  }
  // The reader throws on input nested deeper than it allows: outside input must not end the host.
  try {
    Json::Reader reader;
    return reader.parse(text, root, /*collectComments=*/true);
  } catch (const std::exception&) {
    root = Json::Value();
    return false;
  }
}

#pragma clang diagnostic pop

}  // namespace kx::json
