#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "foundation/crypto/encode_api.h"

namespace {

TEST(Hex, BytesToHexIsUpperCaseHighNibbleFirst) {
  const BYTE data[] = {0x00, 0x0F, 0xA5, 0xFF};
  EXPECT_EQ(CEncodeApi::BytesToHex(data, 4), "000FA5FF");
  EXPECT_EQ(CEncodeApi::BytesToHex(data, 0), "");
  EXPECT_EQ(CEncodeApi::BytesToHex(nullptr, 4), "");
}

TEST(Hex, ByteToHexIsLowerCaseInABufferOfTheThread) {
  const char* first = CEncodeApi::ByteToHex(0xAB);
  EXPECT_STREQ(first, "ab");
  EXPECT_STREQ(CEncodeApi::ByteToHex(0x05), "05");
  EXPECT_STREQ(first, "05");  // the next call overwrites the buffer

  std::string other;
  std::thread([&] { other = CEncodeApi::ByteToHex(0xFF); }).join();
  EXPECT_EQ(other, "ff");
  EXPECT_STREQ(first, "05");
}

TEST(Hex, HexToBytesConvertsPairsAndEmptiesTheText) {
  std::string hex = "00fFa57";
  BYTE* raw = nullptr;
  EXPECT_EQ(CEncodeApi::HexToBytes(hex, &raw), 3);
  std::unique_ptr<BYTE[]> bytes(raw);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[2], 0xA5);
  EXPECT_TRUE(hex.empty());
}

TEST(Hex, HexToBytesRefusesOtherCharacters) {
  for (std::string hex : {std::string("0g"), std::string("12 4"), std::string(""), std::string("1")}) {
    BYTE* raw = reinterpret_cast<BYTE*>(&hex);
    EXPECT_EQ(CEncodeApi::HexToBytes(hex, &raw), 0);
    EXPECT_EQ(raw, nullptr);
    EXPECT_TRUE(hex.empty());
  }
}

TEST(Hex, HexToIntReadsLikeScanfX) {
  EXPECT_EQ(CEncodeApi::HexToInt("1A"), 26);
  EXPECT_EQ(CEncodeApi::HexToInt("  0x7fz"), 127);
  EXPECT_EQ(CEncodeApi::HexToInt("FFFFFFFF"), -1);
  EXPECT_EQ(CEncodeApi::HexToInt("zz"), 0);
  EXPECT_EQ(CEncodeApi::HexToInt(""), 0);
  EXPECT_EQ(CEncodeApi::HexToInt(nullptr), 0);
}

}  // namespace
