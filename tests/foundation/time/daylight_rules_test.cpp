#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/time/time_api.h"
#include "time_samples.h"

namespace {

using kx::test::EasternZone;
using kx::test::MakeZone;
using kx::test::Rule;
using kx::test::SydneyZone;
using kx::test::Text;
using kx::test::Variant;

struct DaylightCase {
  double local;
  bool daylight;
};

void ExpectDaylight(const TIME_ZONE_INFORMATION& zone, std::initializer_list<DaylightCase> cases) {
  for (const DaylightCase& c : cases) {
    EXPECT_EQ(CTimeApi::IsDaylightTime(&c.local, &zone) != FALSE, c.daylight) << Text(c.local);
  }
}

TEST(DaylightRules, NorthernRuleHoldsBetweenTheTransitionsOnly) {
  ExpectDaylight(EasternZone(), {
                                    {Variant(2021, 7, 1, 12), true},
                                    {Variant(2021, 1, 15, 12), false},
                                    {Variant(2021, 12, 31, 12), false},
                                    {Variant(2021, 3, 14, 2), false},  // the instants themselves
                                    {Variant(2021, 11, 7, 2), false},
                                    {Variant(2021, 3, 14, 2, 0, 1), true},
                                    {Variant(2021, 11, 7, 1, 59, 59), true},
                                    {Variant(2021, 3, 13, 12), false},  // the second Sunday is the 14th
                                });
}

TEST(DaylightRules, SouthernRuleSpansTheTurnOfTheYear) {
  ExpectDaylight(SydneyZone(), {
                                   {Variant(2021, 1, 15, 12), true},
                                   {Variant(2021, 12, 15, 12), true},
                                   {Variant(2021, 7, 1, 12), false},
                                   {Variant(2021, 4, 4, 2, 59, 59), true},
                                   {Variant(2021, 4, 4, 3, 0, 1), false},
                                   {Variant(2021, 10, 3, 2, 0, 1), true},
                               });
}

TEST(DaylightRules, TheLastWeekFallsBackWhenTheMonthHasNoFifthWeekday) {
  // Daylight from the last Sunday of March 02:00 to the last Sunday of October 03:00.
  const TIME_ZONE_INFORMATION zone =
      MakeZone(-60, L"W. Europe Standard Time", Rule(10, 0, 5, 3), Rule(3, 0, 5, 2));
  ExpectDaylight(zone, {
                           {Variant(2021, 3, 28, 2, 0, 1), true},  // four Sundays: the 28th
                           {Variant(2021, 3, 27, 12), false},
                           {Variant(2020, 3, 29, 2, 0, 1), true},  // five Sundays: the 29th
                           {Variant(2020, 3, 28, 12), false},
                           {Variant(2021, 10, 31, 2, 59, 59), true},
                           {Variant(2021, 10, 31, 3, 0, 1), false},
                       });
}

TEST(DaylightRules, AZoneWithoutDaylightSavingNeverHasDaylightTime) {
  const TIME_ZONE_INFORMATION zone = MakeZone(-330, L"India Standard Time");
  ExpectDaylight(zone, {{Variant(2021, 7, 1, 12), false}, {Variant(2021, 1, 1, 12), false}});
  EXPECT_FALSE(CTimeApi::IsDaylightTime(nullptr, &zone));
  const double t = Variant(2021, 7, 1);
  EXPECT_FALSE(CTimeApi::IsDaylightTime(&t, nullptr));
}

TEST(DaylightRules, AbsoluteDatesAreComparedDirectly) {
  SYSTEMTIME begins = kx::test::MakeTime(2021, 3, 14, 2);
  SYSTEMTIME ends = kx::test::MakeTime(2021, 11, 7, 2);
  const TIME_ZONE_INFORMATION zone = MakeZone(300, L"Eastern Standard Time", ends, begins);
  ExpectDaylight(zone, {
                           {Variant(2021, 7, 1), true},
                           {Variant(2021, 3, 14, 2, 0, 1), true},
                           {Variant(2021, 3, 14, 1), false},
                           {Variant(2021, 12, 1), false},
                           {Variant(2022, 7, 1), false},  // another year is not covered by the dates
                       });
}

TEST(DaylightRules, UtcToLocalDecidesDaylightTimeOnTheLocalClock) {
  const TIME_ZONE_INFORMATION eastern = EasternZone();
  const struct {
    double utc;
    const char* local;
  } cases[] = {
      {Variant(2021, 3, 14, 3), "2021-03-13 22:00:00"},  // UTC is already past 02:00, local time is not
      {Variant(2021, 3, 14, 6, 59, 59), "2021-03-14 01:59:59"},
      {Variant(2021, 3, 14, 7, 0, 1), "2021-03-14 03:00:01"},
      {Variant(2021, 7, 1, 12), "2021-07-01 08:00:00"},
      {Variant(2021, 1, 15, 12), "2021-01-15 07:00:00"},
      {Variant(2021, 11, 7, 5, 30), "2021-11-07 01:30:00"},  // still daylight time
      {Variant(2021, 11, 7, 6, 30), "2021-11-07 01:30:00"},  // the repeated hour, standard time
  };
  for (const auto& c : cases) {
    double value = c.utc;
    CTimeApi::UtcToLocalVariantTime(value, &eastern);
    EXPECT_EQ(Text(value), c.local) << "UTC " << Text(c.utc);
  }
}

TEST(DaylightRules, UtcToLocalWithoutDaylightSavingSubtractsTheBiasOnly) {
  const TIME_ZONE_INFORMATION india = MakeZone(-330, L"India Standard Time");
  double value = Variant(2021, 7, 1, 12);
  CTimeApi::UtcToLocalVariantTime(value, &india);
  EXPECT_EQ(Text(value), "2021-07-01 17:30:00");
}

TEST(DaylightRules, LocalToUtcAddsTheBiasOfTheLocalTime) {
  const TIME_ZONE_INFORMATION eastern = EasternZone();
  const struct {
    double local;
    const char* utc;
  } cases[] = {
      {Variant(2021, 7, 1, 8), "2021-07-01 12:00:00"},
      {Variant(2021, 1, 15, 7), "2021-01-15 12:00:00"},
  };
  for (const auto& c : cases) {
    double value = c.local;
    CTimeApi::LocalToUtcVariantTime(value, &eastern);
    EXPECT_EQ(Text(value), c.utc) << "local " << Text(c.local);
  }
}

TEST(DaylightRules, WithoutAZoneTheCurrentZoneIsUsed) {
  TIME_ZONE_INFORMATION current{};
  ASSERT_NE(::GetTimeZoneInformation(&current), TIME_ZONE_ID_INVALID);
  for (double utc : {Variant(2021, 1, 15, 12), Variant(2021, 7, 1, 12)}) {
    double withNull = utc;
    double withCurrent = utc;
    CTimeApi::UtcToLocalVariantTime(withNull, nullptr);
    CTimeApi::UtcToLocalVariantTime(withCurrent, &current);
    EXPECT_EQ(Text(withNull), Text(withCurrent));
    CTimeApi::LocalToUtcVariantTime(withNull, nullptr);
    EXPECT_EQ(Text(withNull), Text(utc));
  }
}

}  // namespace
