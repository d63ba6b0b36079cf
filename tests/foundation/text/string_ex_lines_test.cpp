#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/text/string_ex.h"
#include "support/debug_output.h"

namespace {

struct LineCase {
  const wchar_t* text;
  const wchar_t* expected;
};

}  // namespace

TEST(StringExLines, GetFirstLine) {
  const LineCase cases[] = {
      {L"one\r\ntwo", L"one"},    {L"\r\n\r\none\ntwo", L"one"},
      {L"one\rtwo", L"one"},      {L"one\n", L"one"},
      {L"\nsingle", L"\nsingle"},  // no break after the first line: the text as given
      {L"single", L"single"},     {L"", L""},
  };
  for (const LineCase& c : cases) {
    CStringEx out(L"stale");
    CStringEx(c.text).GetFirstLine(out);
    EXPECT_STREQ(out.GetString(), c.expected) << c.text;
  }
}

TEST(StringExLines, GetLastLine) {
  const LineCase cases[] = {
      {L"one\r\ntwo", L"two"},        {L"one\ntwo  \t\r\n\r\n", L"two"}, {L"one\rtwo\r", L"two"},
      {L"single\r\n", L"single\r\n"},  // no break before the trailing ones: the text as given
      {L"single", L"single"},
  };
  for (const LineCase& c : cases) {
    CStringEx out(L"stale");
    CStringEx(c.text).GetLastLine(out);
    EXPECT_STREQ(out.GetString(), c.expected) << c.text;
  }
  CStringEx out;
  CStringEx(L"first line\r\nab").GetLastLine(out, 5);
  EXPECT_STREQ(out.GetString(), L"e\r\nab");
  CStringEx(L"first line\r\nabcdef").GetLastLine(out, 5);
  EXPECT_STREQ(out.GetString(), L"abcdef");
  CStringEx self(L"first line\r\nab");
  self.GetLastLine(self, 5);
  EXPECT_STREQ(self.GetString(), L"e\r\nab");
}

TEST(StringExLines, GetFirstLines) {
  const CStringEx text(L"\r\na\nb\r\n\r\nc\rd");
  CStringEx out;
  text.GetFirstLines(out, 2);
  EXPECT_STREQ(out.GetString(), L"a\r\nb\r\n");
  text.GetFirstLines(out, 3);
  EXPECT_STREQ(out.GetString(), L"a\r\nb\r\nc\r\n");
  text.GetFirstLines(out, 10);
  EXPECT_STREQ(out.GetString(), L"a\r\nb\r\nc\r\nd\r\n");
  text.GetFirstLines(out, 0);
  EXPECT_STREQ(out.GetString(), L"");
  CStringEx(L"\r\n\r\n").GetFirstLines(out, 3);
  EXPECT_STREQ(out.GetString(), L"");
}

TEST(StringExLines, FindLine) {
  const CStringEx text(L"alpha\r\nbeta  \n\ngamma\rdelta\n");
  EXPECT_EQ(text.FindLine(L"alpha"), 0);
  EXPECT_EQ(text.FindLine(L"beta"), 1);
  EXPECT_EQ(text.FindLine(L""), 2);
  EXPECT_EQ(text.FindLine(L"gamma"), 3);
  EXPECT_EQ(text.FindLine(L"delta"), 4);
  EXPECT_EQ(text.FindLine(L"beta  "), -1);
  EXPECT_EQ(text.FindLine(L"epsilon"), -1);

  kx::test::CDebugOutputCapture capture;
  EXPECT_EQ(text.FindLine(nullptr), -1);
  EXPECT_EQ(CStringEx().FindLine(L"x"), -1);
  EXPECT_EQ(capture.Count("\nCStringEx::FindLine:: invalid input!\n"), 2u);
  EXPECT_EQ(CStringEx(L"").FindLine(L""), 0);
}

TEST(StringExLines, GetLineCountFollowsItsTokens) {
  struct Case {
    const wchar_t* text;
    int expected;
  };
  const Case cases[] = {
      {L"", 0},           {L"single", 1},  {L"a\r\nb\r\nc", 3},
      {L"a\nb\rc\n", 4},  {L"\r\nabc", 1}, {L"   \r\nabc\r\ndef", 1},
      {L"a\r\n\r\nb", 2},
  };
  for (const Case& c : cases) {
    kx::test::CDebugOutputCapture capture;
    EXPECT_EQ(CStringEx(c.text).GetLineCount(), c.expected) << c.text;
    if (c.expected > 0) {
      const std::string line =
          "CStringEx::GetLineCount: Found last line, linecount = " + std::to_string(c.expected) + "\n";
      EXPECT_EQ(capture.Text(), line);
    }
  }
}
