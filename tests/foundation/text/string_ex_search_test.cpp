#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/string_ex.h"
#include "platform/bstr.h"

namespace {

bool HasBuffer(const CStringEx& text) {
  kx::platform::CComBSTR copy;
  copy.Attach(text.AllocSysString());
  return copy.Get() != nullptr;
}

std::vector<std::wstring> Texts(const std::vector<CStringEx>& pieces) {
  std::vector<std::wstring> texts;
  for (const CStringEx& piece : pieces) texts.emplace_back(piece.GetString());
  return texts;
}

}  // namespace

TEST(StringExSearch, FindFromAStart) {
  const CStringEx text(L"abcabc");
  EXPECT_EQ(text.Find(L'b'), 1);
  EXPECT_EQ(text.Find(L'b', 2), 4);
  EXPECT_EQ(text.Find(L'b', -5), 1);
  EXPECT_EQ(text.Find(L'b', 6), -1);
  EXPECT_EQ(text.Find(L'z'), -1);
  EXPECT_EQ(text.Find(L"ca"), 2);
  EXPECT_EQ(text.Find(L"abc", 1), 3);
  EXPECT_EQ(text.Find(L"", 2), 2);
  EXPECT_EQ(text.Find(static_cast<const wchar_t*>(nullptr)), -1);
  EXPECT_EQ(CStringEx().Find(L'a'), -1);
  EXPECT_EQ(CStringEx(L"").Find(L""), -1);
}

TEST(StringExSearch, ReverseFind) {
  const CStringEx text(L"abcabc");
  EXPECT_EQ(text.ReverseFind(L'a'), 3);
  EXPECT_EQ(text.ReverseFind(L'z'), -1);
  EXPECT_EQ(CStringEx().ReverseFind(L'a'), -1);
  EXPECT_EQ(text.ReverseFind(L"bc"), 4);
  EXPECT_EQ(text.ReverseFind(L"abcabc"), 0);
  EXPECT_EQ(text.ReverseFind(L"abcabca"), -1);
  EXPECT_EQ(text.ReverseFind(L""), 6);
  EXPECT_EQ(text.ReverseFind(static_cast<const wchar_t*>(nullptr)), -1);
  EXPECT_EQ(CStringEx(L"").ReverseFind(L""), -1);
}

TEST(StringExSearch, CountIncludesOverlaps) {
  EXPECT_EQ(CStringEx(L"aaaa").Count(L"aa"), 3);
  EXPECT_EQ(CStringEx(L"a\r\n b\r\n").Count(L"\r\n"), 2);
  EXPECT_EQ(CStringEx(L"abc").Count(L"x"), 0);
  EXPECT_EQ(CStringEx(L"abc").Count(nullptr), -1);
  EXPECT_EQ(CStringEx().Count(L"a"), 0);
  EXPECT_EQ(CStringEx(L"abc").Count(L""), 0);
}

TEST(StringExSearch, MidLeftAndRightClampTheirArguments) {
  struct Case {
    int start;
    int count;
    const wchar_t* expected;
  };
  const CStringEx text(L"abcdef");
  const Case mids[] = {{-3, 2, L"ab"},    {6, 1, L""}, {7, 1, L""},   {2, -1, L"cdef"},
                       {2, 100, L"cdef"}, {0, 0, L""}, {1, 3, L"bcd"}};
  for (const Case& c : mids) {
    EXPECT_STREQ(text.Mid(c.start, c.count).GetString(), c.expected) << c.start << "," << c.count;
  }
  // A start past the end gives the NULL-buffer empty string, a start at the end "".
  EXPECT_FALSE(HasBuffer(text.Mid(7, 1)));
  EXPECT_TRUE(HasBuffer(text.Mid(6, 1)));
  EXPECT_FALSE(HasBuffer(CStringEx().Mid(0, 1)));

  EXPECT_STREQ(text.Left(2).GetString(), L"ab");
  EXPECT_STREQ(text.Left(-1).GetString(), L"abcdef");
  EXPECT_STREQ(text.Right(2).GetString(), L"ef");
  EXPECT_STREQ(text.Right(10).GetString(), L"abcdef");
  EXPECT_STREQ(text.Right(0).GetString(), L"");
  EXPECT_FALSE(HasBuffer(text.Right(-1)));
  EXPECT_STREQ(text.GetString(), L"abcdef");
}

TEST(StringExSearch, SplitKeepsEmptyPieces) {
  std::vector<CStringEx> pieces;
  EXPECT_TRUE(CStringEx(L"a,,b,").Split(L',', pieces));
  EXPECT_EQ(Texts(pieces), (std::vector<std::wstring>{L"a", L"", L"b", L""}));
  EXPECT_TRUE(CStringEx(L"solo").Split(L',', pieces));  // appends
  EXPECT_EQ(Texts(pieces).back(), L"solo");
  EXPECT_EQ(pieces.size(), 5u);

  std::vector<CStringEx> none;
  EXPECT_FALSE(CStringEx(L"").Split(L',', none));
  EXPECT_FALSE(CStringEx().Split(L',', none));
  EXPECT_TRUE(none.empty());
}

TEST(StringExSearch, GetTokenSkipsAfterTheSeparatorsFirstUnit) {
  struct Case {
    const wchar_t* text;
    int n;
    const wchar_t* separator;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"a,b,c", 0, L",", L"a"}, {L"a,b,c", 1, L",", L"b"},
      {L"a,b,c", 2, L",", L""},  // no separator after the last piece
      {L"a,b,c", 9, L",", L""},  {L"a\r\nb\r\nc", 1, L"\r\n", L"\nb"},
      {L"abc", 0, L",", L""},    {L"abc", 0, nullptr, L""},
      {L"a,b", -1, L",", L"a"},
  };
  for (const Case& c : cases) {
    CStringEx out(L"stale");
    CStringEx(c.text).GetToken(out, c.n, c.separator);
    EXPECT_STREQ(out.GetString(), c.expected) << c.text << " " << c.n;
  }
  CStringEx self(L"x;y;z");
  self.GetToken(self, 1, L";");
  EXPECT_STREQ(self.GetString(), L"y");
}

TEST(StringExSearch, StripTrailingRemovesEveryRepetition) {
  const CStringEx text(L"path\\\\\\");
  EXPECT_STREQ(text.StripTrailing(L'\\').GetString(), L"path");
  EXPECT_STREQ(CStringEx(L"a.txt.txt.txt").StripTrailing(L".txt").GetString(), L"a");
  EXPECT_STREQ(CStringEx(L"abab").StripTrailing(L"ab").GetString(), L"");
  EXPECT_STREQ(text.StripTrailing(L"").GetString(), L"path\\\\\\");
  EXPECT_STREQ(text.StripTrailing(nullptr).GetString(), L"path\\\\\\");
  EXPECT_STREQ(text.GetString(), L"path\\\\\\");
}
