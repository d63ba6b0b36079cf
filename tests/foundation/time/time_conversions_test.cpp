#include <windows.h>

#include <gtest/gtest.h>

#include <limits>

#include "foundation/time/time_api.h"
#include "time_samples.h"

namespace {

using kx::test::MakeTime;
using kx::test::Text;
using kx::test::Variant;

constexpr unsigned __int64 kEpoch = 116444736000000000ULL;

TEST(TimeConversions, UnixSecondsToSystemTime) {
  const struct {
    __int64 seconds;
    SYSTEMTIME expected;
  } cases[] = {
      {0, MakeTime(1970, 1, 1)},
      {-1, MakeTime(1969, 12, 31, 23, 59, 59)},
      {1615125909, MakeTime(2021, 3, 7, 14, 5, 9)},
      {-11644473600LL, MakeTime(1601, 1, 1)},
  };
  for (const auto& c : cases) {
    SYSTEMTIME out{};
    CTimeApi::UnixTimeToSystemTime(&c.seconds, &out);
    SYSTEMTIME expected = c.expected;
    expected.wDayOfWeek = out.wDayOfWeek;
    EXPECT_EQ(Text(out), Text(expected)) << c.seconds;
  }
}

TEST(TimeConversions, UnixSecondsOutsideFileTimeLeaveTheOutputAlone) {
  const __int64 cases[] = {-11644473601LL, std::numeric_limits<__int64>::max(),
                           std::numeric_limits<__int64>::min()};
  for (__int64 seconds : cases) {
    SYSTEMTIME out = MakeTime(2000, 1, 2);
    CTimeApi::UnixTimeToSystemTime(&seconds, &out);
    EXPECT_EQ(Text(out), Text(MakeTime(2000, 1, 2))) << seconds;
  }
}

TEST(TimeConversions, SystemTimeToUnixSecondsTruncatesTowardZero) {
  const struct {
    SYSTEMTIME time;
    __int64 expected;
  } cases[] = {
      {MakeTime(1969, 12, 31, 23, 59, 58, 500), -1},
      {MakeTime(1969, 12, 31, 23, 59, 59, 999), 0},
      {MakeTime(1970, 1, 1, 0, 0, 1, 999), 1},
      {MakeTime(2021, 3, 7, 14, 5, 9), 1615125909},
  };
  for (const auto& c : cases) {
    __int64 seconds = 12345;
    CTimeApi::SystemTimeToUnixTime(&c.time, &seconds);
    EXPECT_EQ(seconds, c.expected) << Text(c.time);
  }
  SYSTEMTIME invalid = MakeTime(2021, 13, 1);
  __int64 unchanged = 7;
  CTimeApi::SystemTimeToUnixTime(&invalid, &unchanged);
  EXPECT_EQ(unchanged, 7);
}

TEST(TimeConversions, FileTimeToUnixSecondsTruncatesTowardZeroWithoutOverflow) {
  const struct {
    unsigned __int64 fileTime;
    __int64 expected;
  } cases[] = {
      {kEpoch, 0},
      {kEpoch - 5000000, 0},
      {kEpoch - 15000000, -1},
      {kEpoch + 15000000, 1},
      {0, -11644473600LL},
      {std::numeric_limits<unsigned __int64>::max(), 1833029933770LL},
  };
  for (const auto& c : cases) EXPECT_EQ(CTimeApi::FileTimeToUnixTime(c.fileTime), c.expected) << c.fileTime;
}

TEST(TimeConversions, VariantTimeRoundTrips) {
  const double variantTime = Variant(2021, 3, 7, 14, 5, 9);
  __int64 seconds = 0;
  CTimeApi::VariantTimeToUnixTime(&variantTime, &seconds);
  EXPECT_EQ(seconds, 1615125909);
  double back = 0.0;
  CTimeApi::UnixTimeToVariantTime(&seconds, &back);
  EXPECT_EQ(Text(back), "2021-03-07 14:05:09");

  FILETIME fileTime{};
  CTimeApi::VariantTimeToFileTime(&variantTime, &fileTime);
  unsigned __int64 units = 0;
  CTimeApi::FileTimeToUInt64(&fileTime, &units);
  EXPECT_EQ(units, kEpoch + 1615125909ULL * 10000000ULL);
  double fromFileTime = 0.0;
  CTimeApi::FileTimeToVariantTime(&fileTime, &fromFileTime);
  EXPECT_EQ(Text(fromFileTime), "2021-03-07 14:05:09");
}

TEST(TimeConversions, FileTimeHalvesSplitAndJoin) {
  const unsigned __int64 value = 0x0123456789ABCDEFULL;
  FILETIME fileTime{};
  CTimeApi::UInt64ToFileTime(&value, &fileTime);
  EXPECT_EQ(fileTime.dwHighDateTime, 0x01234567u);
  EXPECT_EQ(fileTime.dwLowDateTime, 0x89ABCDEFu);
  unsigned __int64 joined = 0;
  CTimeApi::FileTimeToUInt64(&fileTime, &joined);
  EXPECT_EQ(joined, value);
}

TEST(TimeConversions, CurrentUnixTimeIsNow) {
  FILETIME before{};
  ::GetSystemTimeAsFileTime(&before);
  __int64 now = 0;
  CTimeApi::GetCurrentUnixTime(&now);
  FILETIME after{};
  ::GetSystemTimeAsFileTime(&after);
  unsigned __int64 low = 0;
  unsigned __int64 high = 0;
  CTimeApi::FileTimeToUInt64(&before, &low);
  CTimeApi::FileTimeToUInt64(&after, &high);
  EXPECT_GE(now, CTimeApi::FileTimeToUnixTime(low));
  EXPECT_LE(now, CTimeApi::FileTimeToUnixTime(high));
}

TEST(TimeConversions, NullPointersDoNothing) {
  SYSTEMTIME time = MakeTime(2021, 3, 7);
  __int64 seconds = 5;
  double variantTime = 1.5;
  FILETIME fileTime{1, 2};
  unsigned __int64 units = 9;
  CTimeApi::GetCurrentUnixTime(nullptr);
  CTimeApi::UnixTimeToSystemTime(nullptr, &time);
  CTimeApi::UnixTimeToSystemTime(&seconds, nullptr);
  CTimeApi::SystemTimeToUnixTime(nullptr, &seconds);
  CTimeApi::VariantTimeToUnixTime(nullptr, &seconds);
  CTimeApi::UnixTimeToVariantTime(nullptr, &variantTime);
  CTimeApi::FileTimeToVariantTime(nullptr, &variantTime);
  CTimeApi::VariantTimeToFileTime(nullptr, &fileTime);
  CTimeApi::FileTimeToUInt64(nullptr, &units);
  CTimeApi::UInt64ToFileTime(nullptr, &fileTime);
  EXPECT_EQ(Text(time), Text(MakeTime(2021, 3, 7)));
  EXPECT_EQ(seconds, 5);
  EXPECT_EQ(variantTime, 1.5);
  EXPECT_EQ(fileTime.dwLowDateTime, 1u);
  EXPECT_EQ(units, 9u);
}

}  // namespace
