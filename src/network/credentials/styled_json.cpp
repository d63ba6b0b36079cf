#include "network/credentials/styled_json.h"

#include <exception>

namespace kx::json {

// These are JsonCpp's older interfaces; their exact output is what the suite's stored files and
// the ticket's token text already hold.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"

std::string StyledText(const Json::Value& value) {
  Json::StyledWriter writer;
  return writer.write(value);
}

bool ParseText(const std::string& text, Json::Value& root) {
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
