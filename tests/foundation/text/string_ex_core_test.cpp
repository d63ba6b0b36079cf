#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "foundation/text/string_ex.h"
#include "platform/bstr.h"

namespace {

// The text of a BSTR, and whether there was one.
std::pair<bool, std::wstring> BstrOf(const CStringEx& text) {
  kx::platform::CComBSTR copy;
  copy.Attach(text.AllocSysString());
  return {copy.Get() != nullptr, copy.Get() ? std::wstring(copy.Get(), copy.Length()) : L""};
}

}  // namespace

TEST(StringExCore, DefaultHoldsNoBufferUntilGetStringMakesAnEmptyOne) {
  const CStringEx text;
  EXPECT_EQ(text.GetLength(), 0);
  EXPECT_FALSE(BstrOf(text).first);
  ASSERT_NE(text.GetString(), nullptr);
  EXPECT_STREQ(text.GetString(), L"");
  // GetString through a const reference gave the object a buffer.
  EXPECT_EQ(BstrOf(text), std::make_pair(true, std::wstring()));
}

TEST(StringExCore, CopiesAreDeepAndKeepTheNullBuffer) {
  CStringEx original(L"abc");
  CStringEx copy(original);
  original.SetAt(0, L'x');
  EXPECT_STREQ(copy.GetString(), L"abc");
  EXPECT_NE(copy.GetString(), original.GetString());

  const CStringEx none;
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is tested
  const CStringEx copyOfNone(none);
  EXPECT_FALSE(BstrOf(copyOfNone).first);
  CStringEx assigned(L"x");
  assigned = none;
  EXPECT_FALSE(BstrOf(assigned).first);

  CStringEx moved(std::move(original));
  EXPECT_STREQ(moved.GetString(), L"xbc");
}

TEST(StringExCore, AssignsNullEmptyAndItsOwnText) {
  CStringEx text(L"abcdef");
  text = text.GetString() + 2;  // a part of its own buffer
  EXPECT_STREQ(text.GetString(), L"cdef");
  text.SetString(text.GetString());
  EXPECT_STREQ(text.GetString(), L"cdef");
  text = static_cast<const wchar_t*>(nullptr);
  EXPECT_FALSE(BstrOf(text).first);
  text = L"";
  EXPECT_EQ(BstrOf(text), std::make_pair(true, std::wstring()));
  text = static_cast<const char*>(nullptr);
  EXPECT_FALSE(BstrOf(text).first);
  const CStringEx fromNarrow("plain");
  EXPECT_STREQ(fromNarrow.GetString(), L"plain");
}

TEST(StringExCore, NarrowTextComesFromTheAnsiCodePage) {
  if (::GetACP() != 1252) GTEST_SKIP() << "needs the Western European ANSI code page";
  const CStringEx text("caf\xE9");
  EXPECT_STREQ(text.GetString(), L"caf\u00E9");
}

TEST(StringExCore, SetUtf8ReplacesOnlyWithSomeText) {
  CStringEx text(L"old");
  EXPECT_FALSE(text.SetUtf8(nullptr));
  EXPECT_FALSE(text.SetUtf8(""));
  EXPECT_STREQ(text.GetString(), L"old");
  EXPECT_TRUE(text.SetUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_STREQ(text.GetString(), L"caf\u00E9 \u20AC");
}

TEST(StringExCore, GetAtAndSetAtStayInsideTheText) {
  CStringEx text(L"abc");
  EXPECT_EQ(text.GetAt(0), L'a');
  EXPECT_EQ(text.GetAt(2), L'c');
  EXPECT_EQ(text.GetAt(3), 0);
  EXPECT_EQ(text.GetAt(-1), 0);
  EXPECT_EQ(CStringEx().GetAt(0), 0);
  EXPECT_EQ(text.SetAt(3, L'x'), 0);
  EXPECT_EQ(text.SetAt(-1, L'x'), 0);
  EXPECT_EQ(text.SetAt(1, L'X'), L'X');
  EXPECT_STREQ(text.GetString(), L"aXc");
  EXPECT_EQ(text.SetAt(1, L'\0'), L'\0');
  EXPECT_EQ(text.GetLength(), 1);
  EXPECT_STREQ(text.GetString(), L"a");
}

TEST(StringExCore, CopyToNewBufferAndAllocSysStringCopyTheText) {
  const CStringEx text(L"abc");
  const std::unique_ptr<wchar_t[]> copy(text.CopyToNewBuffer());
  EXPECT_STREQ(copy.get(), L"abc");
  EXPECT_EQ(BstrOf(text), std::make_pair(true, std::wstring(L"abc")));

  const CStringEx none;
  const std::unique_ptr<wchar_t[]> empty(none.CopyToNewBuffer());
  EXPECT_STREQ(empty.get(), L"");
}

TEST(StringExCore, CompareKeepsTheNullBufferRules) {
  struct Case {
    const wchar_t* text;  // NULL: a default string
    const wchar_t* other;
    int expected;
  };
  const Case cases[] = {
      {L"abc", nullptr, 1}, {L"", nullptr, 0},   {nullptr, nullptr, 0}, {nullptr, L"", 0},
      {nullptr, L"x", -1},  {L"", L"x", -1},     {L"abc", L"abc", 0},   {L"abc", L"abd", -1},
      {L"abd", L"abc", 1},  {L"ab", L"abc", -1}, {L"abc", L"ab", 1},    {L"\xFF00", L"a", 1},
  };
  for (const Case& c : cases) {
    const CStringEx text = c.text ? CStringEx(c.text) : CStringEx();
    EXPECT_EQ(text.Compare(c.other), c.expected)
        << (c.text ? c.text : L"(none)") << " vs " << (c.other ? c.other : L"(null)");
  }
}

TEST(StringExCore, CompareNoCaseFoldsOnlyWhatTheRuntimeFolds) {
  const CStringEx text(L"Hello");
  EXPECT_EQ(text.CompareNoCase(L"hELLO"), 0);
  EXPECT_EQ(text.CompareNoCase(L"help"), -1);
  EXPECT_EQ(text.CompareNoCase(nullptr), 1);
  EXPECT_EQ(CStringEx().CompareNoCase(L""), 0);
  EXPECT_EQ(CStringEx().CompareNoCase(L"a"), -1);
}

TEST(StringExCore, EqualityOperatorsUseCompare) {
  const CStringEx abc(L"abc");
  EXPECT_TRUE(abc == L"abc");
  EXPECT_TRUE(abc != L"abd");
  EXPECT_TRUE(abc == CStringEx(L"abc"));
  EXPECT_TRUE(abc != CStringEx(L"ab"));
  EXPECT_TRUE(CStringEx() == CStringEx(L""));
  EXPECT_TRUE(CStringEx() == static_cast<const wchar_t*>(nullptr));
}

TEST(StringExPlain, StaticFunctionsTakeNull) {
  const wchar_t text[] = L"abcabc";
  EXPECT_EQ(CStringEx::StrChr(text, L'b'), text + 1);
  EXPECT_EQ(CStringEx::StrRChr(text, L'b'), text + 4);
  EXPECT_EQ(CStringEx::StrChr(text, L'z'), nullptr);
  EXPECT_EQ(CStringEx::StrRChr(text, L'z'), nullptr);
  EXPECT_EQ(CStringEx::StrChr(nullptr, L'a'), nullptr);
  EXPECT_EQ(CStringEx::StrRChr(nullptr, L'a'), nullptr);
  EXPECT_EQ(CStringEx::StrStr(text, L"ca"), text + 2);
  EXPECT_EQ(CStringEx::StrStr(text, L""), text);
  EXPECT_EQ(CStringEx::StrStr(text, L"cba"), nullptr);
  EXPECT_EQ(CStringEx::StrStr(text, L"abcabcx"), nullptr);
  EXPECT_EQ(CStringEx::StrStr(nullptr, L"a"), nullptr);
  EXPECT_EQ(CStringEx::StrStr(text, nullptr), nullptr);
  EXPECT_EQ(CStringEx::StrCmp(nullptr, L"a"), -1);
  EXPECT_EQ(CStringEx::StrCmp(L"a", nullptr), -1);
  EXPECT_EQ(CStringEx::StrCmp(L"", L""), 0);
  EXPECT_EQ(CStringEx::StrCmp(L"a\xFFFF", L"a\x0001"), 1);  // unsigned units
  EXPECT_EQ(CStringEx::StrNCmp(L"abcX", L"abcY", 3), 0);
  EXPECT_EQ(CStringEx::StrNCmp(L"ab", L"abc", 3), -1);
  EXPECT_EQ(CStringEx::StrNCmp(L"abc", L"abd", 0), 0);
  EXPECT_EQ(CStringEx::StrNCmp(nullptr, L"a", 1), -1);
  EXPECT_EQ(CStringEx::StrICmp(L"ABC", L"abc"), 0);
  EXPECT_EQ(CStringEx::StrICmp(L"ABD", L"abc"), 1);
  EXPECT_EQ(CStringEx::StrICmp(nullptr, nullptr), -1);
}
