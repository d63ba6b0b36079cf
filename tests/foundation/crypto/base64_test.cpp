#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/crypto/encode_api.h"
#include "foundation/crypto/encrypt_func.h"

namespace {

std::string Encode(const std::string& bytes) {
  std::vector<char> out(EncryptFunc::base64EncodedLength(bytes.size()) + 1, '\x7F');
  UINT n = EncryptFunc::base64Encode(out.data(), out.size(), reinterpret_cast<const BYTE*>(bytes.data()),
                                     static_cast<UINT>(bytes.size()));
  EXPECT_EQ(out[n], '\0');
  return std::string(out.data(), n);
}

TEST(Base64, EncodesTheRfcVectorsWithPadding) {
  const std::pair<std::string, std::string> vectors[] = {
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xFF\xFE", 3), "AP/+"},
  };
  for (const auto& [plain, encoded] : vectors) EXPECT_EQ(Encode(plain), encoded) << encoded;
}

TEST(Base64, EncodeOfLengthZeroMeasuresTheText) {
  char out[16];
  EXPECT_EQ(EncryptFunc::base64Encode(out, sizeof(out), reinterpret_cast<const BYTE*>("foo"), 0), 4u);
  EXPECT_STREQ(out, "Zm9v");
  EXPECT_EQ(EncryptFunc::base64Encode(out, sizeof(out), reinterpret_cast<const BYTE*>(""), 0), 0u);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(EncryptFunc::base64Encode(out, sizeof(out), nullptr, 3), 0u);
}

TEST(Base64, EncodeWritesNothingIntoATooSmallBuffer) {
  char out[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(EncryptFunc::base64Encode(out, 4, reinterpret_cast<const BYTE*>("foo"), 3), 0u);
  EXPECT_EQ(std::string(out, 5), "xxxxx");
  EXPECT_EQ(EncryptFunc::base64Encode(out, 5, reinterpret_cast<const BYTE*>("foo"), 3), 4u);
}

struct DecodeCase {
  const char* text;
  std::string bytes;
};

// Every decode is done into a buffer of exactly the announced size plus the zero byte, between
// guard bytes: the decoder may write no more than it announced.
TEST(Base64, DecodeWritesExactlyTheAnnouncedBytesAndAZero) {
  const DecodeCase cases[] = {
      {"Zm9vYmFy", "foobar"},
      {"Zm9vYg==", "foob"},
      {"Zm9vYmE=", "fooba"},
      {"AP/+", std::string("\0\xFF\xFE", 3)},
      {"Zm9vYg", "foob"},  // the padding may be missing
      {"Zm9vYmE", "fooba"},
      {"A", std::string(1, '\0')},  // a lone character still gives its first byte
      {"=", std::string(1, '\0')},
      {"QQ=A", "A"},  // padding as third character ends the group
      {"YWJjAAA=", std::string("abc\0\0", 5)},
      {"", ""},
  };
  constexpr BYTE kGuard = 0xCC;
  for (const DecodeCase& c : cases) {
    const UINT announced = EncryptFunc::base64Decode(nullptr, 0, c.text, 0);
    EXPECT_EQ(announced, c.bytes.size()) << c.text;
    std::vector<BYTE> buffer(announced + 3, kGuard);
    const UINT written = EncryptFunc::base64Decode(buffer.data() + 1, announced + 1, c.text, 0);
    EXPECT_EQ(written, announced) << c.text;
    EXPECT_EQ(std::string(buffer.begin() + 1, buffer.begin() + 1 + written), c.bytes) << c.text;
    EXPECT_EQ(buffer[0], kGuard) << c.text;
    EXPECT_EQ(buffer[1 + announced], 0) << c.text;
    EXPECT_EQ(buffer[2 + announced], kGuard) << c.text;
  }
}

TEST(Base64, DecodeRefusesABufferWithoutRoomForTheZero) {
  BYTE out[3] = {0x11, 0x22, 0x33};
  EXPECT_EQ(EncryptFunc::base64Decode(out, 3, "Zm9v", 4), 0u);
  EXPECT_EQ(out[0], 0x11);
  EXPECT_EQ(out[2], 0x33);
  EXPECT_EQ(EncryptFunc::base64Decode(nullptr, 0, nullptr, 0), 0u);
}

TEST(Base64, DecodeTakesAnExplicitLength) {
  BYTE out[8] = {};
  EXPECT_EQ(EncryptFunc::base64Decode(out, sizeof(out), "Zm9vYmFy", 4), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), "foo");
}

TEST(Base64, CharactersOutsideTheAlphabetDecodeWithoutHarm) {
  const char* text = "Z*9v\xFF\x80$#";
  const UINT announced = EncryptFunc::base64Decode(nullptr, 0, text, 0);
  EXPECT_EQ(announced, 6u);
  std::vector<BYTE> out(announced + 1);
  EXPECT_EQ(EncryptFunc::base64Decode(out.data(), out.size(), text, 0), announced);
}

TEST(Base64Utf8, AppendsTwoZeroBytesAndDropsThemAgain) {
  CStringEx text(L"abc");
  CEncodeApi::Base64EncodeUtf8(text);
  EXPECT_STREQ(text.GetString(), L"YWJjAAA=");
  CEncodeApi::Base64DecodeUtf8(text);
  EXPECT_STREQ(text.GetString(), L"abc");

  CStringEx empty(L"");
  CEncodeApi::Base64EncodeUtf8(empty);
  EXPECT_STREQ(empty.GetString(), L"AAA=");
}

TEST(Base64Utf8, RoundTripsTextOutsideAscii) {
  const wchar_t* original = L"J\u00FCrgen \u4E2D\u6587 \U0001F600";
  CStringEx text(original);
  CEncodeApi::Base64EncodeUtf8(text);
  EXPECT_STREQ(text.GetString(), L"SsO8cmdlbiDkuK3mlocg8J+YgAAA");
  CEncodeApi::Base64DecodeUtf8(text);
  EXPECT_STREQ(text.GetString(), original);
}

TEST(Base64Utf8, DecodeOfDamagedTextGivesWhatTheBytesHold) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"A", L""}, {L"YWJj", L"abc"}, {L"YW", L"a"}, {L"", L""}, {L"****", L""}, {L"YWJjAGRlZg==", L"abc"},
  };
  for (const auto& [encoded, decoded] : cases) {
    CStringEx text(encoded);
    CEncodeApi::Base64DecodeUtf8(text);
    EXPECT_STREQ(text.GetString(), decoded) << encoded;
  }
}

TEST(Base64Bytes, EncodesAndDecodesIntoACallersBuffer) {
  const BYTE data[] = {0x00, 0x01, 0xFE, 0xFF, 0x80};
  const std::string text = CEncodeApi::Base64EncodeBytes(data, sizeof(data));
  EXPECT_EQ(text, "AAH+/4A=");
  EXPECT_EQ(CEncodeApi::Base64EncodeBytes(data, 0), "");
  EXPECT_EQ(CEncodeApi::Base64EncodeBytes(nullptr, 5), "");

  BYTE out[8] = {};
  int length = static_cast<int>(text.size());
  CEncodeApi::Base64DecodeToBuffer(text, out, &length);
  ASSERT_EQ(length, 5);
  EXPECT_EQ(std::vector<BYTE>(out, out + 5), std::vector<BYTE>(data, data + 5));
}

TEST(Base64Bytes, DecodeToBufferNeedsRoomForTheWholeText) {
  BYTE out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  int length = 3;
  CEncodeApi::Base64DecodeToBuffer("Zm9v", out, &length);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(out[0], 0xAA);
  CEncodeApi::Base64DecodeToBuffer("Zm9v", nullptr, &length);
  CEncodeApi::Base64DecodeToBuffer("Zm9v", out, nullptr);

  // One character in a one-byte buffer: the byte fits, the decoder's zero does not.
  BYTE single[2] = {0xAA, 0xAA};
  length = 1;
  CEncodeApi::Base64DecodeToBuffer("Q", single, &length);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(single[0], 0x40);
  EXPECT_EQ(single[1], 0xAA);
}

}  // namespace
