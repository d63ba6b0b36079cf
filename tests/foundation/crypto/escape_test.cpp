#include <gtest/gtest.h>

#include <string>

#include "foundation/crypto/encode_api.h"

namespace {

std::wstring Escaped(const wchar_t* text) {
  CStringEx s(text);
  CEncodeApi::UrlEscape(s);
  return s.GetString();
}

std::wstring Unescaped(const wchar_t* text) {
  CStringEx s(text);
  CEncodeApi::UrlUnescape(s);
  return s.GetString();
}

TEST(UrlEscape, EscapesThePercentSignFirst) {
  EXPECT_EQ(Escaped(L"50% a+b"), L"50%25%20a%2Bb");
  EXPECT_EQ(Unescaped(L"50%25%20a%2Bb"), L"50% a+b");
  EXPECT_EQ(Escaped(L"%20"), L"%2520");
}

TEST(UrlEscape, EscapesExactlyTheFixedList) {
  const std::wstring listed = L"\n\r `!\"#$&'(),:;<=>?@[\\]^{|}~+/";
  EXPECT_EQ(Escaped(listed.c_str()),
            L"%0A%0D%20%60%21%22%23%24%26%27%28%29%2C%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%7B%7C%7D%7E%2B%2F");
  // Everything else passes, non-ASCII characters too: the text is not converted to UTF-8.
  const wchar_t* passing = L"azAZ09-_.*\t\u00E9\u4E2D";
  EXPECT_EQ(Escaped(passing), passing);
  EXPECT_EQ(Escaped(L""), L"");
}

TEST(UrlEscape, UnescapeReversesTheListExceptLineBreaks) {
  const std::wstring decodable = L"% `!\"#$&'(),:;<=>?@[\\]^{|}~+/";
  CStringEx text(decodable.c_str());
  CEncodeApi::UrlEscape(text);
  CEncodeApi::UrlUnescape(text);
  EXPECT_EQ(std::wstring(text.GetString()), decodable);

  EXPECT_EQ(Unescaped(L"a%0Ab%0Dc"), L"a%0Ab%0Dc");
}

TEST(UrlEscape, UnescapeDecodesUpperCaseEscapesOnceAndNothingElse) {
  EXPECT_EQ(Unescaped(L"%252F"), L"%2F");
  EXPECT_EQ(Unescaped(L"%2b%2f%3a"), L"%2b%2f%3a");
  EXPECT_EQ(Unescaped(L"a+b"), L"a+b");
  EXPECT_EQ(Unescaped(L"%41%2G%"), L"%41%2G%");
  EXPECT_EQ(Unescaped(L"%%2B%"), L"%+%");
}

TEST(XmlEscape, MakesEntitiesAmpersandFirst) {
  CStringEx text(L"<a href=\"x?y=1&z='2'\">&amp;</a>");
  CEncodeApi::XmlEscape(text);
  EXPECT_STREQ(text.GetString(), L"&lt;a href=&quot;x?y=1&amp;z=&apos;2&apos;&quot;&gt;&amp;amp;&lt;/a&gt;");
}

TEST(PercentEncode, EncodesEveryByte) {
  EXPECT_STREQ(CEncodeApi::PercentEncodeBytes("aZ9 ~\xC3\xA9").GetString(), L"%61%5A%39%20%7E%C3%A9");
  EXPECT_STREQ(CEncodeApi::PercentEncodeBytes("").GetString(), L"");
  EXPECT_STREQ(CEncodeApi::PercentEncodeBytes(nullptr).GetString(), L"");
}

TEST(PercentEncode, RefusesTextsOfTenMebibytesOrMore) {
  std::string text(0xA00000 - 1, 'a');
  EXPECT_EQ(CEncodeApi::PercentEncodeBytes(text.c_str()).GetLength(), 3 * (0xA00000 - 1));
  text += 'a';
  EXPECT_EQ(CEncodeApi::PercentEncodeBytes(text.c_str()).GetLength(), 0);
}

TEST(PercentEncode, TextIsConvertedToTheCodePageFirst) {
  EXPECT_STREQ(CEncodeApi::PercentEncodeText(CP_UTF8, L"\u00E9/").GetString(), L"%C3%A9%2F");
  EXPECT_STREQ(CEncodeApi::PercentEncodeText(CP_UTF8, static_cast<LPCWSTR>(nullptr)).GetString(), L"");

  CStringEx inPlace(L"\u4E2D");
  CEncodeApi::PercentEncodeText(CP_UTF8, inPlace);
  EXPECT_STREQ(inPlace.GetString(), L"%E4%B8%AD");
}

}  // namespace
