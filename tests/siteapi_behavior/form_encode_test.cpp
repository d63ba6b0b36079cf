// The links' parameter encoding and bounded formatting.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "siteapi/behavior/tavro_behavior.h"

namespace {

TEST(FormEncode, EncodesAsTheLinksExpect) {
  struct CCase {
    const char* text;
    const char* encoded;
  };
  const CCase cases[] = {
      {"a b/c", "a+b%2fc"},
      {"abcxyzABCXYZ0189-_*.", "abcxyzABCXYZ0189-_*."},
      {"\xc3\xa9", "%c3%a9"},  // one triple per byte, lower-case digits
      {"\xe2\x82\xac!", "%e2%82%ac%21"},
      {"a&b=c?d#e%f+g", "a%26b%3dc%3fd%23e%25f%2bg"},
      {"host:8443", "host%3a8443"},
      {"\t\r\n~", "%09%0d%0a%7e"},
      {"", ""},
  };
  for (const CCase& c : cases) EXPECT_EQ(FormEncode(c.text), c.encoded) << c.text;
  EXPECT_EQ(FormEncode(nullptr), "");
}

TEST(FormEncode, UnsafeCharactersAreAllButTheKeptOnes) {
  const std::string kept = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-_*.";
  for (int c = -128; c < 128; ++c) {
    const char ch = static_cast<char>(c);
    EXPECT_EQ(IsUnsafeUrlChar(ch), c == 0 || kept.find(ch) == std::string::npos) << c;
  }
}

TEST(FormatUrl, FormatsAndCutsAtTheLongestLink) {
  EXPECT_EQ(FormatUrl("https://%s/%s?n=%lu", "h:1", "s", 42UL), "https://h:1/s?n=42");
  const std::string longText(300000, 'x');
  const std::string cut = FormatUrl("a%s", longText.c_str());
  EXPECT_EQ(cut.size(), 204800u);
  EXPECT_EQ(cut.front(), 'a');
  EXPECT_EQ(FormatUrl("%s", std::string(204800, 'y').c_str()).size(), 204800u);
}

}  // namespace
