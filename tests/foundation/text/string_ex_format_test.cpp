#include <windows.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "foundation/text/string_ex.h"

namespace {

int Estimate(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int estimate = CStringEx::EstimateFormatLength(format, args);
  va_end(args);
  return estimate;
}

}  // namespace

TEST(StringExFormat, UsesTheRuntimesWideConventions) {
  CStringEx text;
  text.Format(L"%s|%S|%hs|%ls|%d|%I64d|%c|%C|%5.1f|%x|%%", L"wide", "narrow", "hs", L"ls", -42,
              static_cast<long long>(1) << 40, L'w', 'n', 3.14159, 255);
  EXPECT_STREQ(text.GetString(), L"wide|narrow|hs|ls|-42|1099511627776|w|n|  3.1|ff|%");
  text.Format(L"[%s]", static_cast<const wchar_t*>(nullptr));
  EXPECT_STREQ(text.GetString(), L"[(null)]");
  text.Format(L"");
  EXPECT_STREQ(text.GetString(), L"");
}

TEST(StringExFormat, KeepsLongOutputWhole) {
  const std::wstring longText(300, L'q');
  CStringEx text;
  text.Format(L"<%s>", longText.c_str());
  EXPECT_EQ(std::wstring(text.GetString()), L"<" + longText + L">");
  // Output that an estimate of the format would not foresee: a wide field of a float.
  text.Format(L"%400.1f", 1.5);
  EXPECT_EQ(text.GetLength(), 400);
  EXPECT_EQ(text.Right(4), L" 1.5");
}

TEST(StringExFormat, TakesItsOwnTextAsAnArgument) {
  CStringEx text(L"abc");
  text.Format(L"%s-%s-%s", text.GetString(), text.GetString(), text.GetString());
  EXPECT_STREQ(text.GetString(), L"abc-abc-abc");
  CStringEx grow(L"x");
  for (int i = 0; i < 6; ++i) grow.Format(L"%s%s", grow.GetString(), grow.GetString());
  EXPECT_EQ(grow.GetLength(), 64);
  EXPECT_EQ(grow.Count(L"x"), 64);
}

TEST(StringExFormat, LeavesTheTextWhileABufferIsOutOrWithoutFormat) {
  CStringEx text(L"keep");
  text.Format(nullptr);
  EXPECT_STREQ(text.GetString(), L"keep");
  ASSERT_NE(text.GetBuffer(-1), nullptr);
  text.Format(L"%d", 5);
  text.ReleaseBuffer(-1);
  EXPECT_STREQ(text.GetString(), L"keep");
}

TEST(StringExFormat, EstimateFollowsTheConversions) {
  struct {
    int actual;
    int expected;
    const char* what;
  } const cases[] = {
      {Estimate(L""), 4, "empty format"},
      {Estimate(nullptr), 4, "no format"},
      {Estimate(L"abc%%"), 8, "plain units and %%"},
      {Estimate(L"%s", static_cast<const wchar_t*>(nullptr)), 10, "NULL string counts 6"},
      {Estimate(L"%s", L""), 5, "empty string counts 1"},
      {Estimate(L"%s", L"hello"), 9, "wide string"},
      {Estimate(L"%S|%hs|%ls", "ab", "abc", L"abcd"), 2 + 3 + 4 + 2 + 4, "narrow and wide forms"},
      {Estimate(L"%.2s", L"hello"), 6, "precision caps"},
      {Estimate(L"%10s", L"hello"), 14, "width raises"},
      {Estimate(L"%*s", 12, L"hello"), 16, "width from an argument"},
      {Estimate(L"%.*s", 3, L"hello"), 7, "precision from an argument"},
      {Estimate(L"%c%C", L'a', 'b'), 8, "characters count 2"},
      {Estimate(L"%d", 7), 36, "integers count 32"},
      {Estimate(L"%40.10d", 7), 54, "width + precision above 32"},
      {Estimate(L"%#x", 7), 38, "'#' adds 2"},
      {Estimate(L"%I64d|%s", 1LL << 40, L"ab"), 32 + 1 + 2 + 4, "a 64-bit integer"},
      {Estimate(L"%p", nullptr), 36, "pointer"},
      {Estimate(L"%e", 1.0), 132, "exponent form"},
      {Estimate(L"%.3f", 1.0), 319, "fixed form"},
      {Estimate(L"%E|%s", 1.0, L"abc"), 128 + 1 + 3 + 4, "'E' takes its double"},
      {Estimate(L"%n%s", static_cast<int*>(nullptr), L"ab"), 6, "%n counts nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}
