#include "network/credentials/styled_json.h"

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
  Json::Reader reader;
  return reader.parse(text, root, /*collectComments=*/true);
}

#pragma clang diagnostic pop

}  // namespace kx::json
