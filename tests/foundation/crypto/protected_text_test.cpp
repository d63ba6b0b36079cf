#include <gtest/gtest.h>

#include <string>

#include "foundation/crypto/encode_api.h"
#include "support/fixtures.h"

namespace {

TEST(ProtectedText, RoundTripsAndEmptiesItsInputs) {
  kx::test::CTraceFile trace;
  std::string data("client secret \x00\xFF", 16);
  const std::string original = data;
  std::string text = CEncodeApi::ProtectToText(data);
  ASSERT_FALSE(text.empty());
  EXPECT_TRUE(data.empty());
  EXPECT_TRUE(trace.Contains(" The encryption phase worked.\n,\n"));
  EXPECT_FALSE(trace.Contains("client secret"));

  std::string unprotected = CEncodeApi::UnprotectFromText(text);
  EXPECT_EQ(unprotected, original);
  EXPECT_TRUE(text.empty());
}

TEST(ProtectedText, IsBase64OfTheUpperCaseHexTextWithItsZero) {
  std::string data = "value";
  std::string text = CEncodeApi::ProtectToText(data);
  ASSERT_FALSE(text.empty());
  BYTE decoded[4096] = {};
  int length = sizeof(decoded);
  CEncodeApi::Base64DecodeToBuffer(text, decoded, &length);
  ASSERT_GT(length, 2);
  EXPECT_EQ(decoded[length - 1], 0);
  const std::string hex(reinterpret_cast<const char*>(decoded), static_cast<size_t>(length - 1));
  EXPECT_EQ(hex.size() % 2, 0u);
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST(ProtectedText, DamagedTextGivesAnEmptyResult) {
  std::string data = "value";
  const std::string good = CEncodeApi::ProtectToText(data);
  ASSERT_GT(good.size(), 16u);
  std::string altered = good;  // in the signature at the end of the service's blob
  altered[good.size() - 10] = altered[good.size() - 10] == 'A' ? 'B' : 'A';
  const std::string damaged[] = {
      good.substr(0, good.size() / 2), altered, "A", "====", "not base64", std::string(), "Wlo=",  // "ZZ"
  };
  for (std::string text : damaged) {
    EXPECT_EQ(CEncodeApi::UnprotectFromText(text), "") << text;
    EXPECT_TRUE(text.empty());
  }
}

}  // namespace
