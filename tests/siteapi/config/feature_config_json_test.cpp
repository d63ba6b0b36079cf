#include <gtest/gtest.h>

#include <string>

#include "siteapi/config/feature_config_utils.h"
#include "support/fixtures.h"

namespace {

TEST(FeatureConfigJson, WritesTheStyledArrayInKeyOrderAndReadsItBack) {
  const FeatureConfigMap map{{"b.example", {"<b/>", 1700000001}},
                             {"a.example", {"<a>\"\xC3\xA9\"</a>", 1700000000}}};
  const std::string text = FeatureConfigUtils::Serialize(map);
  EXPECT_EQ(text,
            "[\n"
            "   {\n"
            "      \"site\" : \"a.example\",\n"
            "      \"timestamp\" : 1700000000,\n"
            "      \"value\" : \"<a>\\\"\\u00e9\\\"</a>\"\n"
            "   },\n"
            "   {\n"
            "      \"site\" : \"b.example\",\n"
            "      \"timestamp\" : 1700000001,\n"
            "      \"value\" : \"<b/>\"\n"
            "   }\n"
            "]\n");
  const FeatureConfigMap back = FeatureConfigUtils::UnSerialize(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back.at("a.example").value, map.at("a.example").value);
  EXPECT_EQ(back.at("b.example").timestamp, 1700000001);
  EXPECT_EQ(FeatureConfigUtils::Serialize({}), "null\n");
}

struct ReadCase {
  const char* json;
  size_t entries;
  const char* key;  // checked when entries > 0
  const char* value;
  int64_t timestamp;
  bool traced;  // the "meet exception" line
};

class FeatureConfigJsonRead : public testing::TestWithParam<ReadCase> {};

TEST_P(FeatureConfigJsonRead, ReadsWhatItCanWithTheDefaults) {
  const ReadCase& c = GetParam();
  const kx::test::CTraceFile trace;
  const FeatureConfigMap map = FeatureConfigUtils::UnSerialize(c.json);
  ASSERT_EQ(map.size(), c.entries) << c.json;
  if (c.entries > 0) {
    ASSERT_TRUE(map.contains(c.key)) << c.json;
    EXPECT_EQ(map.at(c.key).value, c.value);
    EXPECT_EQ(map.at(c.key).timestamp, c.timestamp);
  }
  EXPECT_EQ(trace.Contains("FeatureConfigUtils::UnSerialize,meet exception,"), c.traced) << c.json;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, FeatureConfigJsonRead,
    testing::Values(
        ReadCase{"null", 0, "", "", 0, false}, ReadCase{"[]", 0, "", "", 0, false},
        ReadCase{"{}", 0, "", "", 0, false}, ReadCase{"5", 0, "", "", 0, false},
        ReadCase{"not json", 0, "", "", 0, false}, ReadCase{"{\"site\":\"h\"}", 0, "", "", 0, true},
        ReadCase{"[{\"site\":\"h\",\"timestamp\":\"12\",\"value\":\"v\"}]", 1, "h", "v", 0, false},
        ReadCase{"[{\"site\":\"h\",\"timestamp\":12}]", 1, "h", "", 12, false},
        ReadCase{"[{\"site\":\"h\",\"timestamp\":12.0,\"value\":7}]", 1, "h", "", 12, false},
        ReadCase{"[{\"timestamp\":3,\"value\":\"v\"}]", 1, "", "v", 3, false},
        ReadCase{"// a comment\n[{\"site\":\"h\",\"value\":\"1\"},{\"site\":\"h\",\"value\":\"2\"}]", 1, "h",
                 "2", 0, false},
        ReadCase{"[{\"site\":\"h\",\"value\":\"kept\"},5]", 1, "h", "kept", 0, true}));

}  // namespace
