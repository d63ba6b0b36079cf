// The URL text helpers: form encoding and decoding, the shell's segment escape, one-character
// escapes, GUID texts and the two small text helpers.
#include "network/browser/url_helpers.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <memory>
#include <string>

namespace {

// Owns what a helper handed out through its wchar_t** parameter.
struct COutText {
  wchar_t* text = nullptr;
  ~COutText() { delete[] text; }
  std::wstring Value() const { return text ? text : L"<null>"; }
};

TEST(UrlEncodeUtf8, EncodesEveryByteButAsciiLettersAndDigits) {
  const struct {
    const wchar_t* text;
    const wchar_t* encoded;
  } cases[] = {
      {L"", L""},
      {L"AZaz09", L"AZaz09"},
      {L"a b", L"a+b"},
      {L"-._~", L"%2d%2e%5f%7e"},
      {L"\u00e9", L"%c3%a9"},
      {L"\u20ac/?", L"%e2%82%ac%2f%3f"},
      {L"%+&=", L"%25%2b%26%3d"},
  };
  for (const auto& c : cases) {
    COutText out;
    ASSERT_TRUE(UrlEncodeUtf8(&out.text, c.text)) << c.text;
    EXPECT_EQ(out.Value(), c.encoded) << c.text;
  }
}

TEST(UrlEncodeUtf8, NullTextFreesTheEarlierTextAndFails) {
  COutText out;
  ASSERT_TRUE(UrlEncodeUtf8(&out.text, L"first"));
  EXPECT_FALSE(UrlEncodeUtf8(&out.text, nullptr));
  EXPECT_EQ(out.text, nullptr);
  EXPECT_FALSE(UrlEncodeUtf8(nullptr, L"x"));
}

TEST(UrlDecodeUtf8, DecodesPercentBytesAndPlusAsUtf8) {
  const struct {
    const wchar_t* text;
    const wchar_t* decoded;
  } cases[] = {
      {L"a+b", L"a b"},
      {L"%c3%A9t%C3%a9", L"\u00e9t\u00e9"},
      {L"100%", L"100%"},    // a "%" at the end is kept
      {L"%4", L"%4"},        // one digit is not an escape
      {L"%zz%41", L"%zzA"},  // neither are other characters
      {L"%e2%82%ac", L"\u20ac"},
  };
  for (const auto& c : cases) {
    wchar_t out[32] = {};
    EXPECT_EQ(UrlDecodeUtf8(c.text, out, 32), out) << c.text;
    EXPECT_EQ(std::wstring(out), c.decoded) << c.text;
  }
}

TEST(UrlDecodeUtf8, GivesTheWholeResultOrNothing) {
  wchar_t out[4] = {};
  EXPECT_EQ(UrlDecodeUtf8(L"abc", out, 4), out);
  EXPECT_EQ(UrlDecodeUtf8(L"abcd", out, 4), nullptr);
  // Six bytes, three characters: they fit, where a decoder that stops after four bytes would
  // report two of them.
  ASSERT_EQ(UrlDecodeUtf8(L"%c3%a9%c3%a9%c3%a9", out, 4), out);
  EXPECT_EQ(std::wstring(out), L"\u00e9\u00e9\u00e9");
  EXPECT_EQ(UrlDecodeUtf8(L"%c3%a9%c3%a9%c3%a9", out, 3), nullptr);
  EXPECT_EQ(UrlDecodeUtf8(L"", out, 4), nullptr);
  EXPECT_EQ(UrlDecodeUtf8(nullptr, out, 4), nullptr);
  EXPECT_EQ(UrlDecodeUtf8(L"a", nullptr, 4), nullptr);
  EXPECT_EQ(UrlDecodeUtf8(L"a", out, 0), nullptr);
}

TEST(EscapeChar, ReplacesOnlyTheChosenCharacter) {
  const struct {
    const wchar_t* text;
    wchar_t ch;
    const wchar_t* escaped;
  } cases[] = {
      {L"a b c", L' ', L"a+b+c"}, {L"a/b/c", L'/', L"a%2fb%2fc"},          {L"a/b c", L'/', L"a%2fb c"},
      {L"", L'/', L""},           {L"\u00e9\u00e9", L'\u00e9', L"%e9%e9"},
  };
  for (const auto& c : cases) {
    COutText out;
    ASSERT_TRUE(EscapeChar(&out.text, c.text, c.ch)) << c.text;
    EXPECT_EQ(out.Value(), c.escaped) << c.text;
  }
}

TEST(EscapeChar, RefusesLettersDigitsWideCharactersAndNull) {
  for (const wchar_t ch : {L'a', L'Z', L'5', L'\u20ac'}) {
    COutText out;
    EXPECT_FALSE(EscapeChar(&out.text, L"a5Z\u20ac", ch)) << static_cast<int>(ch);
    EXPECT_EQ(out.text, nullptr);
  }
  COutText out;
  EXPECT_FALSE(EscapeChar(&out.text, nullptr, L'/'));
}

TEST(EscapeUrlSegment, EscapesWithTheShellsSegmentRules) {
  COutText out;
  ASSERT_TRUE(EscapeUrlSegment(&out.text, L"a b%c"));
  EXPECT_EQ(out.Value(), L"a%20b%25c");
  ASSERT_TRUE(EscapeUrlSegment(&out.text, L"plain-text_1"));
  EXPECT_EQ(out.Value(), L"plain-text_1");
}

TEST(EscapeUrlSegment, FailsWhenTheResultOutgrowsTwiceTheText) {
  COutText out;
  // Three blanks escape to nine characters; the buffer holds 2 x (3 + 1).
  EXPECT_FALSE(EscapeUrlSegment(&out.text, L"   "));
  EXPECT_NE(out.text, nullptr);  // the buffer stays for the caller to free
  EXPECT_FALSE(EscapeUrlSegment(&out.text, nullptr));
  EXPECT_EQ(out.text, nullptr);
}

TEST(FormatNewString, SizesTheBufferByTheFormattedLength) {
  COutText out;
  ASSERT_TRUE(FormatNewString(&out.text, L"<%s|%s>", L"abc", L"defgh", nullptr));
  EXPECT_EQ(out.Value(), L"<abc|defgh>");
  // Longer than the format and the argument together.
  ASSERT_TRUE(FormatNewString(&out.text, L"[%20s]", L"x", nullptr));
  EXPECT_EQ(out.Value(), L"[" + std::wstring(19, L' ') + L"x]");
  ASSERT_TRUE(FormatNewString(&out.text, L"no arguments", nullptr));
  EXPECT_EQ(out.Value(), L"no arguments");
  EXPECT_FALSE(FormatNewString(&out.text, nullptr, nullptr));
  EXPECT_EQ(out.text, nullptr);
}

TEST(StrStrNoCase, FindsTheFirstHitIgnoringCase) {
  const wchar_t* text = L"Open HTTP://Host/Path http://";
  EXPECT_EQ(StrStrNoCase(text, L"http://"), text + 5);
  EXPECT_EQ(StrStrNoCase(text, L"PATH"), text + 17);
  EXPECT_EQ(StrStrNoCase(text, L"ftp"), nullptr);
  EXPECT_EQ(StrStrNoCase(nullptr, L"a"), nullptr);
  EXPECT_EQ(StrStrNoCase(text, nullptr), nullptr);
}

TEST(CreateGuidString, GivesANewBracedGuidWithALowerCaseThirdGroup) {
  const CStringEx first = CreateGuidString();
  const CStringEx second = CreateGuidString();
  ASSERT_EQ(first.GetLength(), 38);
  EXPECT_NE(first, second);
  const std::wstring text = first.GetString();
  EXPECT_EQ(text.front(), L'{');
  EXPECT_EQ(text.back(), L'}');
  for (const size_t dash : {9u, 14u, 19u, 24u}) EXPECT_EQ(text[dash], L'-') << text;
  for (size_t i = 1; i < 37; ++i) {
    if (text[i] == L'-') continue;
    ASSERT_TRUE(std::iswxdigit(text[i])) << text;
    const bool thirdGroup = i >= 15 && i < 19;
    if (std::iswalpha(text[i])) EXPECT_EQ(std::iswlower(text[i]) != 0, thirdGroup) << text << " at " << i;
  }
}

}  // namespace
