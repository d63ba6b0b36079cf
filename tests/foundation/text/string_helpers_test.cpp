#include "foundation/text/string_helpers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/bstr.h"

TEST(StringHelpers, TrimCharHasTwoAnswersForATextOfOnlyThatChar) {
  EXPECT_EQ(TrimChar(L"  a b  ", L' '), L"a b");
  EXPECT_EQ(TrimChar(L"   ", L' '), L"");
  EXPECT_EQ(TrimChar(L"", L' '), L"");
  EXPECT_EQ(TrimChar(L"--x--", L'-', kKeepIfAllTrimmed), L"x");
  EXPECT_EQ(TrimChar(L"---", L'-', kKeepIfAllTrimmed), L"---");
  EXPECT_EQ(TrimChar(L"", L'-', kKeepIfAllTrimmed), L"");
}

TEST(StringHelpers, TrimCharsRemovesASet) {
  EXPECT_EQ(TrimChars(std::string(" \t\"value\" \r\n"), std::string(" \t\r\n\"")), "value");
  EXPECT_EQ(TrimChars(std::string("xyx"), std::string("xy")), "");
  EXPECT_EQ(TrimChars(std::wstring(L"[[a]b]"), std::wstring(L"[]")), L"a]b");
  EXPECT_EQ(TrimChars(std::wstring(L"abc"), std::wstring()), L"abc");
}

TEST(StringHelpers, SplitAndTrimKeepsEmptyPieces) {
  using Pieces = std::vector<std::wstring>;
  EXPECT_EQ(SplitAndTrim(L" a , ,b ", L','), (Pieces{L"a", L"", L"b"}));
  EXPECT_EQ(SplitAndTrim(L"a,", L','), (Pieces{L"a", L""}));
  EXPECT_EQ(SplitAndTrim(L"solo", L','), (Pieces{L"solo"}));
  EXPECT_TRUE(SplitAndTrim(L"", L',').empty());
}

TEST(StringHelpers, StrNLenFindsTheTerminatorWithinMax) {
  EXPECT_EQ(StrNLenA("abc", 3), 0u);
  EXPECT_EQ(StrNLenA("abc", 4), 3u);
  EXPECT_EQ(StrNLenA("", 1), 0u);
  EXPECT_EQ(StrNLenA(nullptr, 4), 0u);
  EXPECT_EQ(StrNLenA("abc", 0), 0u);
  EXPECT_EQ(StrNLenA("abc", static_cast<size_t>(INT_MAX)), 3u);
  EXPECT_EQ(StrNLenA("abc", static_cast<size_t>(INT_MAX) + 1), 0u);
  EXPECT_EQ(StrNLenW(L"abc", 3), 0u);
  EXPECT_EQ(StrNLenW(L"abc", 4), 3u);
  EXPECT_EQ(StrNLenW(nullptr, 4), 0u);
  // Reads no further than max: an unterminated block is measured safely.
  const wchar_t unterminated[3] = {L'x', L'y', L'z'};
  EXPECT_EQ(StrNLenW(unterminated, 3), 0u);
}

TEST(StringHelpers, EqualsAndEqualsNoCase) {
  EXPECT_TRUE(Equals(L"abc", L"abc"));
  EXPECT_FALSE(Equals(L"abc", L"abC"));
  EXPECT_TRUE(EqualsNoCase(L"Abc", L"aBC"));
  EXPECT_FALSE(EqualsNoCase(L"abc", L"abcd"));
  EXPECT_FALSE(EqualsNoCase(L"abc", L"abd"));
  EXPECT_TRUE(CharEqualsNoCase(L'Q', L'q'));
  EXPECT_FALSE(CharEqualsNoCase(L'Q', L'r'));
}

TEST(StringHelpers, ConvertBSTRToWide) {
  EXPECT_EQ(ConvertBSTRToWide(nullptr), nullptr);
  const kx::platform::CComBSTR empty(L"");
  const auto emptyCopy = ConvertBSTRToWide(empty);
  ASSERT_NE(emptyCopy, nullptr);
  EXPECT_STREQ(emptyCopy.get(), L"");
  const kx::platform::CComBSTR title(L"Page title");
  EXPECT_STREQ(ConvertBSTRToWide(title).get(), L"Page title");
  const kx::platform::CComBSTR embedded(L"ab\0cd", 5);
  EXPECT_STREQ(ConvertBSTRToWide(embedded).get(), L"ab");
}
