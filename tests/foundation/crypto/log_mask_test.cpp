#include <gtest/gtest.h>

#include "foundation/crypto/encode_api.h"

namespace {

struct MaskCase {
  const wchar_t* text;
  const wchar_t* masked;
};

class MaskLogTextTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskLogTextTest, HidesEverySecret) {
  EXPECT_STREQ(CEncodeApi::MaskLogText(CP_UTF8, GetParam().text).GetString(), GetParam().masked);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MaskLogTextTest,
    testing::Values(
        MaskCase{L"AT=LI&UN=jane&PW=s3cret&MU=x", L"AT=LI&UN=jane&PW=****&MU=x"},
        MaskCase{L"AT=LI&UN=jane&PW=s3cret", L"AT=LI&UN=jane&PW=****"},
        // Every occurrence is masked, also when the values differ or one starts like another.
        MaskCase{L"&PW=abc&X=1&PW=abcdef&PW=zz", L"&PW=****&X=1&PW=****&PW=****"},
        MaskCase{L"&PWPW=a&PNPW=b&QPW=c&NPW=d&PW=e&", L"&PWPW=****&PNPW=****&QPW=****&NPW=****&PW=****&"},
        MaskCase{L"&PW=&next=1", L"&PW=****&next=1"},
        MaskCase{L"<a><password>p1</password><password>p2</password></a>",
                 L"<a><password>****</password><password>****</password></a>"},
        MaskCase{L"<use:ticket>T1</use:ticket><use:ticket>T2",
                 L"<use:ticket>****</use:ticket><use:ticket>****"},
        // Markers are case-sensitive.
        MaskCase{L"&pw=open&Password=open<PASSWORD>open", L"&pw=open&Password=open<PASSWORD>open"},
        MaskCase{L"", L""}));

TEST(MaskLogText, NullGivesAnEmptyText) {
  EXPECT_EQ(CEncodeApi::MaskLogText(CP_UTF8, nullptr).GetLength(), 0);
}

TEST(MaskLogText, CharactersTheCodePageLacksAreLost) {
  // The ANSI code page holds ASCII; U+4E2D is in neither it nor code page 1252.
  CStringEx masked = CEncodeApi::MaskLogText(1252, L"x\u4E2D&PW=\u4E2D");
  EXPECT_STREQ(masked.GetString(), L"x?&PW=****");
}

}  // namespace
