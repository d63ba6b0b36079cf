#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/text/string_ex.h"
#include "support/debug_output.h"

TEST(StringExPath, JoinsWithExactlyOneBackslash) {
  struct Case {
    const wchar_t* path;
    const wchar_t* part;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"C:\\folder\\", L"/file.txt", L"C:\\folder\\file.txt"},
      {L"C:\\folder", L"file.txt", L"C:\\folder\\file.txt"},
      {L"C:\\folder\\\\", L"\\\\sub\\file", L"C:\\folder\\sub\\file"},
      {L"C:\\folder//", L"//\\file", L"C:\\folder\\file"},
      {L"", L"file", L"\\file"},
      {L"C:\\folder", L"", L"C:\\folder\\"},
      {L"Progid", L"shell\\open\\command", L"Progid\\shell\\open\\command"},
  };
  for (const Case& c : cases) {
    CStringEx path(c.path);
    CStringEx::PathAppend(path, c.part);
    EXPECT_STREQ(path.GetString(), c.expected) << c.path << " + " << c.part;
  }
}

TEST(StringExPath, APartFromThePathsOwnBuffer) {
  CStringEx path(L"a\\b");
  CStringEx::PathAppend(path, path.GetString() + 2);
  EXPECT_STREQ(path.GetString(), L"a\\b\\b");
}

TEST(StringExPath, ANullPartIsReportedAndChangesNothing) {
  kx::test::CDebugOutputCapture capture;
  CStringEx path(L"C:\\folder\\");
  CStringEx::PathAppend(path, nullptr);
  EXPECT_STREQ(path.GetString(), L"C:\\folder\\");
  EXPECT_EQ(capture.Text(), "CStringEx::PathAppend: lpszFile == NULL\n");
}
