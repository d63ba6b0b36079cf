// The module's one JSON reader faces outside input: nothing it is given ends the process.
#include "network/credentials/styled_json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StyledJson, NestingBeyondTheReadersLimitIsAParseFailureNotAnException) {
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  Json::Value root(7);
  EXPECT_FALSE(kx::json::ParseText(deep, root));
  EXPECT_TRUE(root.isNull());
  ASSERT_TRUE(kx::json::ParseText("{\"a\": [1, {\"b\": \"c\"}]} // note", root));
  EXPECT_EQ(root["a"][1]["b"].asString(), "c");
}

}  // namespace
