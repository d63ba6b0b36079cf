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
        // Tickets and tokens in queries, forms, envelopes, header lines and token replies.
        MaskCase{L"AT=LI&QID=bob&SK=tick3t&isUTF8=1", L"AT=LI&QID=bob&SK=****&isUTF8=1"},
        MaskCase{L"sk=T1&client_id=c&site=acme", L"sk=****&client_id=c&site=acme"},
        MaskCase{L"grant_type=refresh_token&refresh_token=r1&password=p w",
                 L"grant_type=refresh_token&refresh_token=****&password=**** w"},
        MaskCase{L"TASK=keep&desk=keep", L"TASK=keep&desk=keep"},
        MaskCase{L"p.php?AT=LI&QID=bob&TK=t1&SPL=1&MU=w.php%3FAT=JO&JTK=j1&MPW=m1&PPW=p1",
                 L"p.php?AT=LI&QID=bob&TK=****&SPL=1&MU=w.php%3FAT=JO&JTK=****&MPW=****&PPW=****"},
        // A page URL escaped into another one keeps its secrets escaped, up to the next "%26".
        MaskCase{L"&MU=w.php%3FAT=JO%26MPW=a%2540b%26AN=Bob%26JTK=j%252B1",
                 L"&MU=w.php%3FAT=JO%26MPW=****%26AN=Bob%26JTK=****"},
        // Also the first parameter after an escaped "?", in either case of its hexadecimal digit.
        MaskCase{L"&MU=p.php%3FTK=t%252B1%26AT=JO&BU=q.php%3fJTK=j1%26X=1",
                 L"&MU=p.php%3FTK=****%26AT=JO&BU=q.php%3fJTK=****%26X=1"},
        MaskCase{
            L"<securityContext><sessionTicket>abc</sessionTicket><tavroAccessToken>tok</tavroAccessToken>",
            L"<securityContext><sessionTicket>****</sessionTicket><tavroAccessToken>****</tavroAccessToken>"},
        MaskCase{L"<ticket>T1</ticket>", L"<ticket>****</ticket>"},
        MaskCase{L"Authorization: Bearer tok\r\nContent-Language:UTF-8\r\n",
                 L"Authorization: Bearer ****\r\nContent-Language:UTF-8\r\n"},
        MaskCase{L"{\"access_token\":\"a1\",\"refresh_token\": \"r1\"}",
                 L"{\"access_token\":\"****\",\"refresh_token\": \"****\"}"},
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
