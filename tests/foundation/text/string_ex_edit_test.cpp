#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>

#include "foundation/text/string_ex.h"
#include "platform/bstr.h"

namespace {

bool HasBuffer(const CStringEx& text) {
  kx::platform::CComBSTR copy;
  copy.Attach(text.AllocSysString());
  return copy.Get() != nullptr;
}

}  // namespace

TEST(StringExEdit, AppendingAddsTextAndDoublesItself) {
  CStringEx text(L"ab");
  text += text;
  EXPECT_STREQ(text.GetString(), L"abab");
  text += text.GetString() + 3;  // a part of its own buffer
  EXPECT_STREQ(text.GetString(), L"ababb");
  text += L'!';
  text += L'\0';
  text += static_cast<const wchar_t*>(nullptr);
  EXPECT_STREQ(text.GetString(), L"ababb!");

  CStringEx none;
  none += L"";
  EXPECT_FALSE(HasBuffer(none));
  none += L'x';
  EXPECT_STREQ(none.GetString(), L"x");
}

TEST(StringExEdit, ConcatAllocatesOrLeavesNull) {
  wchar_t* out = new wchar_t[4]{L'o', L'l', L'd', L'\0'};
  CStringEx::Concat(L"ab", nullptr, &out);
  EXPECT_STREQ(out, L"ab");
  CStringEx::Concat(L"ab", L"cd", &out);
  EXPECT_STREQ(out, L"abcd");
  CStringEx::Concat(nullptr, L"", &out);
  EXPECT_EQ(out, nullptr);
  CStringEx::Concat(L"x", L"y", nullptr);  // no out: nothing to do
}

TEST(StringExEdit, ConcatReadsItsOwnOutputBeforeFreeingIt) {
  wchar_t* out = new wchar_t[4]{L'o', L'l', L'd', L'\0'};
  CStringEx::Concat(out, L"er", &out);
  EXPECT_STREQ(out, L"older");
  CStringEx::Concat(L"b", out, &out);
  EXPECT_STREQ(out, L"bolder");
  CStringEx::Concat(out, out, &out);
  EXPECT_STREQ(out, L"bolderbolder");
  delete[] out;
}

TEST(StringExEdit, InsertClampsTheIndex) {
  struct Case {
    int index;
    const wchar_t* text;
    const wchar_t* expected;
  };
  const Case cases[] = {{0, L"X", L"Xabc"},  {2, L"XY", L"abXYc"}, {3, L"X", L"abcX"},  {9, L"X", L"abcX"},
                        {-4, L"X", L"Xabc"}, {1, L"", L"abc"},     {1, nullptr, L"abc"}};
  for (const Case& c : cases) {
    CStringEx text(L"abc");
    EXPECT_EQ(text.Insert(c.index, c.text), static_cast<int>(wcslen(c.expected)));
    EXPECT_STREQ(text.GetString(), c.expected);
  }
  CStringEx text(L"ac");
  EXPECT_EQ(text.Insert(1, L'b'), 3);
  EXPECT_STREQ(text.GetString(), L"abc");
  EXPECT_EQ(text.Insert(1, L'\0'), 3);
  EXPECT_STREQ(text.GetString(), L"abc");
}

TEST(StringExEdit, DeleteRemovesOrChangesNothing) {
  struct Case {
    int index;
    int count;
    int result;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {2, 10, 2, L"ab"},      {7, 1, 6, L"abcdef"},  {2, 2, 4, L"abef"},
      {0, 6, 0, L""},         {-1, 2, 6, L"abcdef"}, {6, 1, 6, L"abcdef"},
      {1, 0, 6, L"abcdef"},   {2, -3, 6, L"abcdef"},  // a negative count changes nothing
      {2, INT_MAX, 2, L"ab"},
  };
  for (const Case& c : cases) {
    CStringEx text(L"abcdef");
    EXPECT_EQ(text.Delete(c.index, c.count), c.result) << c.index << "," << c.count;
    EXPECT_STREQ(text.GetString(), c.expected) << c.index << "," << c.count;
  }
  CStringEx empty;
  EXPECT_EQ(empty.Delete(0, 1), 0);
}

TEST(StringExEdit, ReplaceUnits) {
  CStringEx text(L"a-b-c");
  EXPECT_EQ(text.Replace(L'-', L'+'), 2);
  EXPECT_STREQ(text.GetString(), L"a+b+c");
  EXPECT_EQ(text.Replace(L'x', L'y'), 0);
  EXPECT_EQ(CStringEx().Replace(L'a', L'b'), 0);
  EXPECT_EQ(text.Replace(L'+', L'\0'), 2);
  EXPECT_STREQ(text.GetString(), L"a");
}

TEST(StringExEdit, ReplaceAUnitByText) {
  CStringEx text(L"a&b&");
  EXPECT_EQ(text.Replace(L'&', L"&amp;"), 2);
  EXPECT_STREQ(text.GetString(), L"a&amp;b&amp;");
  EXPECT_EQ(text.Replace(L'z', L"x"), 0);
  EXPECT_STREQ(text.GetString(), L"a&amp;b&amp;");
  CStringEx drop(L"a b c");
  EXPECT_EQ(drop.Replace(L' ', L""), 2);
  EXPECT_STREQ(drop.GetString(), L"abc");
  EXPECT_EQ(drop.Replace(L'a', nullptr), 0);
  EXPECT_STREQ(drop.GetString(), L"abc");
}

TEST(StringExEdit, ReplaceTextReturnsCountPlusOne) {
  struct Case {
    const wchar_t* text;
    const wchar_t* from;
    const wchar_t* to;
    int result;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"aXa", L"a", L"bb", 3, L"bbXbb"},
      {L"aXa", L"a", L"", 2, L"X"},
      {L"aXa", L"a", L"a", 0, L"aXa"},
      {L"aXa", L"z", L"b", 0, L"aXa"},
      {L"aXa", L"", L"b", 0, L"aXa"},
      {L"aXa", nullptr, L"b", 0, L"aXa"},
      {L"aXa", L"a", nullptr, 0, L"aXa"},
      {L"aaaa", L"aa", L"a", 3, L"aa"},  // no overlap, replaced text not scanned again
      {L"aaa", L"a", L"aa", 4, L"aaaaaa"},
      {L"aabb", L"ab", L"", 2, L""},  // deleting searches again from the start
      {L"x\r\ny", L"\r\n", L"\n", 2, L"x\ny"},
      {L"abcabc", L"abc", L"XYZW", 3, L"XYZWXYZW"},
  };
  for (const Case& c : cases) {
    CStringEx text(c.text);
    EXPECT_EQ(text.Replace(c.from, c.to), c.result) << c.text;
    EXPECT_STREQ(text.GetString(), c.expected) << c.text;
  }
  CStringEx empty;
  EXPECT_EQ(empty.Replace(L"a", L"b"), 0);
  CStringEx self(L"abab");
  EXPECT_EQ(self.Replace(self.GetString() + 2, L"x"), 3);  // "ab", taken from its own buffer
  EXPECT_STREQ(self.GetString(), L"xx");
}

TEST(StringExEdit, CaseAndReversal) {
  CStringEx text(L"Hello World 9");
  text.MakeLower();
  EXPECT_STREQ(text.GetString(), L"hello world 9");
  text.MakeUpper();
  EXPECT_STREQ(text.GetString(), L"HELLO WORLD 9");
  text.MakeReverse();
  EXPECT_STREQ(text.GetString(), L"9 DLROW OLLEH");
  CStringEx none;
  none.MakeLower();
  none.MakeReverse();
  EXPECT_FALSE(HasBuffer(none));
}

TEST(StringExEdit, TrimmingWithoutArgumentsRemovesDifferentSets) {
  CStringEx text(L"\t \r\n x ");
  text.TrimLeft();
  EXPECT_STREQ(text.GetString(), L"x ");
  text.TrimRight();
  EXPECT_STREQ(text.GetString(), L"x");

  // TrimLeft() knows blanks, CR, LF and tabs; TrimRight() all of iswspace.
  CStringEx vertical(L"\v x \v\f\t\r\n ");
  vertical.TrimLeft();
  EXPECT_STREQ(vertical.GetString(), L"\v x \v\f\t\r\n ");
  vertical.TrimRight();
  EXPECT_STREQ(vertical.GetString(), L"\v x");
}

TEST(StringExEdit, TrimmingAUnitOrAText) {
  CStringEx text(L"xxabcxx");
  text.TrimLeft(L'x');
  EXPECT_STREQ(text.GetString(), L"abcxx");
  text.TrimRight(L'x');
  EXPECT_STREQ(text.GetString(), L"abc");
  CStringEx all(L"xxx");
  all.TrimRight(L'x');
  EXPECT_STREQ(all.GetString(), L"");

  CStringEx runs(L"ababXabab");
  runs.TrimLeft(L"ab");
  EXPECT_STREQ(runs.GetString(), L"Xabab");
  runs.TrimRight(L"ab");
  EXPECT_STREQ(runs.GetString(), L"X");
  runs.TrimLeft(L"");
  runs.TrimRight(static_cast<const wchar_t*>(nullptr));
  EXPECT_STREQ(runs.GetString(), L"X");
  CStringEx breaks(L"\r\n\r\nline\r\n\r\n");
  breaks.TrimLeft(L"\r\n");
  breaks.TrimRight(L"\r\n");
  EXPECT_STREQ(breaks.GetString(), L"line");
}

TEST(StringExEdit, TruncateKeepsTheFirstUnits) {
  CStringEx text(L"abcdef");
  EXPECT_TRUE(text.Truncate(10));
  EXPECT_STREQ(text.GetString(), L"abcdef");
  EXPECT_FALSE(text.Truncate(0));
  EXPECT_FALSE(text.Truncate(-1));
  EXPECT_STREQ(text.GetString(), L"abcdef");
  EXPECT_TRUE(text.Truncate(3));
  EXPECT_STREQ(text.GetString(), L"abc");
}

TEST(StringExEdit, LineBreaksBecomeCrLf) {
  CStringEx text(L"a\rb\nc\r\nd\n\re");
  text.NormalizeLineBreaks();
  EXPECT_STREQ(text.GetString(), L"a\r\nb\r\nc\r\nd\r\n\r\ne");
}

TEST(StringExEdit, IsBlankCountsCrLfPairsAndBlanks) {
  EXPECT_TRUE(CStringEx().IsBlank());
  EXPECT_TRUE(CStringEx(L"").IsBlank());
  EXPECT_TRUE(CStringEx(L"  \r\n \r\n").IsBlank());
  EXPECT_FALSE(CStringEx(L" \t ").IsBlank());
  EXPECT_FALSE(CStringEx(L"\n\r").IsBlank());
  EXPECT_FALSE(CStringEx(L" x ").IsBlank());
}
