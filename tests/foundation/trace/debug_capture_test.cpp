/*
 * Checks that the capture records narrow and wide debug strings once each, in order.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "support/debug_output.h"

TEST(DebugOutputCapture, SeesNarrowAndWideLinesOnce) {
  kx::test::CDebugOutputCapture capture;
  ::OutputDebugStringA("narrow line\n");
  ::OutputDebugStringW(L"wide line\n");
  EXPECT_EQ(capture.Text(), "narrow line\nwide line\n");
}
