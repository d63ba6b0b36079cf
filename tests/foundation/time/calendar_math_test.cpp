#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/time/time_api.h"
#include "time_samples.h"

namespace {

using kx::test::MakeTime;
using kx::test::Text;
using kx::test::Variant;

TEST(CalendarMath, AddSecondsCarriesOverDaysMonthsAndYears) {
  const struct {
    SYSTEMTIME from;
    int seconds;
    SYSTEMTIME expected;
  } cases[] = {
      {MakeTime(2021, 3, 7, 23, 59, 30, 250), 45, MakeTime(2021, 3, 8, 0, 0, 15)},
      {MakeTime(2020, 2, 28, 23, 0), 3600, MakeTime(2020, 2, 29, 0, 0)},
      {MakeTime(2021, 1, 1, 0, 0, 10), -20, MakeTime(2020, 12, 31, 23, 59, 50)},
      {MakeTime(2021, 3, 7, 12, 0), 0, MakeTime(2021, 3, 7, 12, 0)},
  };
  for (const auto& c : cases) {
    SYSTEMTIME time = c.from;
    CTimeApi::AddSeconds(&time, c.seconds);
    time.wDayOfWeek = 0;
    EXPECT_EQ(Text(time), Text(c.expected)) << Text(c.from) << " + " << c.seconds;

    SYSTEMTIME from = c.from;
    double variantFrom = 0.0;
    ::SystemTimeToVariantTime(&from, &variantFrom);
    EXPECT_EQ(Text(CTimeApi::AddSeconds(variantFrom, c.seconds)), Text(c.expected).substr(0, 19));
  }
  CTimeApi::AddSeconds(nullptr, 5);
}

TEST(CalendarMath, DiffSeconds) {
  const SYSTEMTIME later = MakeTime(2021, 3, 8, 0, 0, 15);
  const SYSTEMTIME earlier = MakeTime(2021, 3, 7, 23, 59, 30);
  EXPECT_EQ(CTimeApi::DiffSeconds(&later, &earlier), 45);
  EXPECT_EQ(CTimeApi::DiffSeconds(&earlier, &later), -45);
  EXPECT_EQ(CTimeApi::DiffSeconds(Variant(2021, 3, 8), Variant(2021, 3, 7)), 86400);
  EXPECT_EQ(CTimeApi::DiffSeconds(nullptr, &later), 0);
}

TEST(CalendarMath, YearAndSameDay) {
  EXPECT_EQ(CTimeApi::GetYearOfVariantTime(Variant(2021, 3, 7, 14)), 2021);
  EXPECT_TRUE(CTimeApi::IsSameDay(Variant(2021, 3, 7, 0, 0, 1), Variant(2021, 3, 7, 23, 59, 59)));
  EXPECT_FALSE(CTimeApi::IsSameDay(Variant(2021, 3, 7, 23, 59, 59), Variant(2021, 3, 8)));
  EXPECT_FALSE(CTimeApi::IsSameDay(Variant(2021, 3, 7), Variant(2022, 3, 7)));
}

}  // namespace
