#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/string_ex.h"

TEST(StringExBuffer, AWin32CallFillsTheBufferAndReleaseFindsTheLength) {
  CStringEx path;
  const DWORD capacity = MAX_PATH;
  wchar_t* buffer = path.GetBuffer(static_cast<int>(capacity) + 1);
  ASSERT_NE(buffer, nullptr);
  const DWORD written = ::GetModuleFileNameW(nullptr, buffer, capacity);
  path.ReleaseBuffer(-1);
  ASSERT_GT(written, 0u);
  EXPECT_EQ(path.GetLength(), static_cast<int>(written));
  EXPECT_NE(path.Find(L"kx_tests_text"), -1);
}

TEST(StringExBuffer, ASecondGetBufferWaitsForTheRelease) {
  CStringEx text(L"abc");
  wchar_t* first = text.GetBuffer(10);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, L"abc");  // the old text, then zeros
  EXPECT_EQ(text.GetBuffer(10), nullptr);
  first[1] = L'\0';
  EXPECT_EQ(text.GetLength(), 1);  // measured up to the writer's NUL
  text.ReleaseBuffer(-1);
  EXPECT_EQ(text.GetLength(), 1);
  EXPECT_STREQ(text.GetString(), L"a");
  EXPECT_NE(text.GetBuffer(4), nullptr);
  text.ReleaseBuffer();
}

TEST(StringExBuffer, ANegativeCountEditsInPlace) {
  CStringEx text(L"a/b/c");
  wchar_t* buffer = text.GetBuffer(-1);
  ASSERT_NE(buffer, nullptr);
  for (wchar_t* p = buffer; *p; ++p) {
    if (*p == L'/') *p = L'\\';
  }
  text.ReleaseBuffer(-1);
  EXPECT_STREQ(text.GetString(), L"a\\b\\c");

  CStringEx none;
  EXPECT_EQ(none.GetBuffer(-1), nullptr);
  none.ReleaseBuffer(-1);
  wchar_t* fresh = none.GetBuffer(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh[0], L'\0');
  none.ReleaseBuffer(-1);
  EXPECT_EQ(none.GetLength(), 0);
}

TEST(StringExBuffer, AShorterCountKeepsTheText) {
  CStringEx text(L"abcdef");
  wchar_t* buffer = text.GetBuffer(2);
  ASSERT_NE(buffer, nullptr);
  EXPECT_STREQ(buffer, L"abcdef");
  buffer[2] = L'\0';
  text.ReleaseBuffer(-1);
  EXPECT_STREQ(text.GetString(), L"ab");
}

TEST(StringExBuffer, EmptyAndAssignmentEndTheLock) {
  CStringEx text(L"abc");
  ASSERT_NE(text.GetBuffer(5), nullptr);
  text.Empty();
  EXPECT_NE(text.GetBuffer(5), nullptr);
  text = L"new";
  EXPECT_NE(text.GetBuffer(5), nullptr);
  text.ReleaseBuffer(-1);
  EXPECT_STREQ(text.GetString(), L"new");
}
