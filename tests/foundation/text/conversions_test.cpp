#include "foundation/text/conversions.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A character the ANSI code page cannot hold, and the system's replacement for it.
bool UnmappableCharacter(wchar_t& ch, char& replacement) {
  CPINFO info{};
  if (!::GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1) return false;
  for (const wchar_t candidate : {L'\u4E2D', L'\u0416', L'\u03A9', L'\u05D0'}) {
    BOOL usedDefault = FALSE;
    char out[8] = {};
    if (::WideCharToMultiByte(CP_ACP, 0, &candidate, 1, out, sizeof(out), nullptr, &usedDefault) == 1 &&
        usedDefault) {
      ch = candidate;
      replacement = static_cast<char>(info.DefaultChar[0]);
      return true;
    }
  }
  return false;
}

}  // namespace

TEST(Conversions, HoldersOwnTerminatedResults) {
  const CWideToUtf8 none(nullptr);
  EXPECT_EQ(static_cast<const char*>(none), nullptr);
  const CWideToUtf8 empty(L"");
  ASSERT_NE(empty.Get(), nullptr);
  EXPECT_EQ(std::memcmp(empty.Get(), "\0\0", 2), 0);

  const CUtf8ToWide eAcute("\xC3\xA9");
  ASSERT_NE(eAcute.Get(), nullptr);
  EXPECT_EQ(eAcute.Get()[0], L'\u00E9');
  EXPECT_EQ(eAcute.Get()[1], L'\0');
  EXPECT_EQ(CUtf8ToWide(nullptr).Get(), nullptr);

  const CWideToUtf8 euro(L"\u20AC\U0001F600");
  EXPECT_STREQ(euro, "\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_STREQ(CAnsiToWide("plain"), L"plain");
  EXPECT_STREQ(CWideToAnsi(L"plain"), "plain");
}

TEST(Conversions, TwoStepHoldersGoThroughUtf16) {
  EXPECT_STREQ(CAnsiToUtf8("plain"), "plain");
  EXPECT_STREQ(CUtf8ToAnsi("plain"), "plain");
  EXPECT_EQ(CAnsiToUtf8(nullptr).Get(), nullptr);
  EXPECT_EQ(CUtf8ToAnsi(nullptr).Get(), nullptr);
  if (::GetACP() == 1252) {
    EXPECT_STREQ(CAnsiToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_STREQ(CUtf8ToAnsi("caf\xC3\xA9"), "caf\xE9");
  }
}

TEST(Conversions, AnsiReplacesWhatItCannotHold) {
  wchar_t unmappable = 0;
  char replacement = 0;
  if (!UnmappableCharacter(unmappable, replacement)) GTEST_SKIP() << "the ANSI code page holds them all";
  const wchar_t text[] = {L'a', unmappable, L'z', L'\0'};
  const std::string expected = {'a', replacement, 'z'};
  EXPECT_STREQ(CWideToAnsi(text), expected.c_str());
  EXPECT_EQ(WideToAnsi(text), expected);
}

TEST(Conversions, InvalidUtf8BecomesReplacementCharacters) {
  const CUtf8ToWide broken(
      "a\xFF"
      "b");
  ASSERT_NE(broken.Get(), nullptr);
  EXPECT_EQ(broken.Get()[0], L'a');
  EXPECT_EQ(broken.Get()[1], L'\uFFFD');
  EXPECT_EQ(broken.Get()[2], L'b');
}

TEST(Conversions, ParkedBuffersLiveWithTheirLists) {
  CParkedBuffers parked;
  const wchar_t* wide = Utf8ToWideParked("\xC3\xA9t\xC3\xA9", parked);
  const char* narrow = WideToUtf8Parked(L"\u00E9", parked);
  EXPECT_EQ(AnsiToWideParked(nullptr, parked), nullptr);
  EXPECT_EQ(WideToAnsiParked(nullptr, parked), nullptr);
  EXPECT_STREQ(wide, L"\u00E9t\u00E9");
  EXPECT_STREQ(narrow, "\xC3\xA9");
  EXPECT_STREQ(AnsiToWideParked("x", parked), L"x");
  EXPECT_STREQ(WideToAnsiParked(L"y", parked), "y");
  EXPECT_STREQ(AnsiToUtf8Parked("z", parked), "z");
  EXPECT_STREQ(Utf8ToAnsiParked("w", parked), "w");
  EXPECT_EQ(parked.wide.size(), 2u);
  EXPECT_EQ(parked.narrow.size(), 4u);
}

TEST(Conversions, RawWrappersMeasureOrConvert) {
  EXPECT_EQ(Utf8ToWideRaw(nullptr, -1, nullptr, 0), 0);
  EXPECT_EQ(WideToUtf8Raw(nullptr, -1, nullptr, 0), 0);
  EXPECT_EQ(Utf8ToWideRaw("\xC3\xA9z", -1, nullptr, 0), 3);  // with the terminator
  wchar_t wide[4] = {};
  EXPECT_EQ(Utf8ToWideRaw("\xC3\xA9z", 3, wide, 4), 2);
  EXPECT_EQ(std::wstring(wide), L"\u00E9z");
  EXPECT_EQ(Utf8ToWideRaw("abc", 3, wide, 0), 3);  // no room: the size only
  EXPECT_EQ(WideToUtf8Raw(L"\u00E9", -1, nullptr, 0), 3);
  char narrow[4] = {};
  EXPECT_EQ(WideToUtf8Raw(L"\u00E9", 1, narrow, 4), 2);
  EXPECT_STREQ(narrow, "\xC3\xA9");
  EXPECT_EQ(AnsiToWideRaw("ab", 2, wide, 4), 2);
  EXPECT_EQ(WideToAnsiRaw(L"ab", 2, narrow, 4), 2);
  EXPECT_EQ(AnsiToWideRaw(nullptr, 2, wide, 4), 0);
  EXPECT_EQ(WideToAnsiRaw(nullptr, 2, narrow, 4), 0);
}

TEST(Conversions, StandardStringsStopAtTheFirstNul) {
  EXPECT_EQ(AnsiToWide(std::string()), L"");
  EXPECT_EQ(AnsiToWide("abc"), L"abc");
  EXPECT_EQ(Utf8ToWide(static_cast<const char*>(nullptr)), L"");
  EXPECT_EQ(Utf8ToWide("\xC3\xA9"), L"\u00E9");
  EXPECT_EQ(Utf8ToWide(std::string("ab\0cd", 5)), L"ab");
  EXPECT_EQ(WideToUtf8(static_cast<const wchar_t*>(nullptr)), "");
  EXPECT_EQ(WideToUtf8(L"\u00E9"), "\xC3\xA9");
  EXPECT_EQ(WideToUtf8(std::wstring(L"ab\0cd", 5)), "ab");
  EXPECT_EQ(WideToAnsi(std::wstring()), "");
  EXPECT_EQ(WideToAnsi(L"abc"), "abc");
}
