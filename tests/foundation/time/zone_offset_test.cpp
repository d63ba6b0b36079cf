/*
 * Checks conversions between UTC and local time by a GMT offset found in a text, by a fixed bias
 * in minutes, and by the machine's current zone. The functions change the SYSTEMTIME they are
 * given, so each case works on a fresh copy.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/time/date_text.h"
#include "time_samples.h"

namespace {

using kx::test::MakeTime;
using kx::test::Text;

const SYSTEMTIME kTen = MakeTime(2021, 3, 7, 10, 0, 0);

TEST(ZoneOffsets, GmtOffsetTexts) {
  const struct {
    // The three text converters share this signature, so one table can drive them all.
    void (*convert)(std::wstring, SYSTEMTIME&);
    const wchar_t* text;
    SYSTEMTIME expected;
  } cases[] = {
      {&GmtTextUtcToLocal, L"GMT+05:30", MakeTime(2021, 3, 7, 15, 30)},
      {&GmtTextUtcToLocal, L"Starts 10:00 (GMT-08:00) Pacific", MakeTime(2021, 3, 7, 2, 0)},
      {&GmtTextUtcToLocal, L"GMT+01:00 then GMT+09:00", MakeTime(2021, 3, 7, 19, 0)},  // the last one
      {&GmtTextUtcToLocal, L"GMT+3", MakeTime(2021, 3, 7, 13, 0)},
      {&GmtTextUtcToLocal, L"", kTen},
      {&GmtTextUtcToLocal, L"GM", kTen},
      {&GmtTextLocalToUtc, L"GMT+05:30", MakeTime(2021, 3, 7, 4, 30)},
      {&GmtTextLocalToUtc, L"GMT-08:00", MakeTime(2021, 3, 7, 18, 0)},
      {&GmtTextUtcToLocal2, L"GMT+05:00", MakeTime(2021, 3, 7, 5, 0)},
      {&GmtTextUtcToLocal2, L"GMT-05:00", MakeTime(2021, 3, 7, 15, 0)},
      {&GmtTextUtcToLocal2, L"GMT+5", kTen},  // no colon: no offset
      {&GmtTextUtcToLocal2, L":30", kTen},
  };
  for (const auto& c : cases) {
    SYSTEMTIME time = kTen;
    c.convert(c.text, time);
    time.wDayOfWeek = 0;
    EXPECT_EQ(Text(time), Text(c.expected)) << c.text;
  }
}

TEST(ZoneOffsets, FixedBias) {
  SYSTEMTIME time = kTen;
  // A bias is what is added to local time to get UTC, so -60 moves 10:00 to 11:00.
  UtcToOffsetLocal(time, -60);
  EXPECT_EQ(Text(time), Text(MakeTime(2021, 3, 7, 11, 0)));
  time = MakeTime(2021, 3, 7, 23, 30);
  // 23:30 plus 60 minutes is 00:30 on the 8th, so the day must carry.
  UtcToOffsetLocal(time, -60);
  EXPECT_EQ(time.wDay, 8);
  EXPECT_EQ(time.wHour, 0);
}

// The expected local time depends on the machine, so two conversions are compared with each other
// instead of with a literal. January and July cover both biases of a zone that has daylight time.
TEST(ZoneOffsets, CurrentZoneConversionsAgree) {
  for (const SYSTEMTIME& utc : {MakeTime(2021, 1, 15, 12), MakeTime(2021, 7, 1, 12, 30, 15)}) {
    SYSTEMTIME bySystem = utc;
    UtcToCurrentLocal(bySystem);
    SYSTEMTIME byRule = utc;
    UtcSystemTimeToLocal(byRule);
    bySystem.wDayOfWeek = byRule.wDayOfWeek = 0;
    EXPECT_EQ(Text(byRule), Text(bySystem));
    // Converting back must restore the UTC time that the loop started from.
    LocalSystemTimeToUtc(byRule);
    byRule.wDayOfWeek = 0;
    EXPECT_EQ(Text(byRule), Text(utc));
  }
}

}  // namespace
