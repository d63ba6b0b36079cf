#include <windows.h>

#include <oleauto.h>

#include <cmath>

#include "foundation/time/time_api.h"
#include "foundation/time/time_constants.h"

using namespace kx::time;

namespace {

constexpr int kDaysPerWeek = 7;
constexpr WORD kLastWeekOfMonth = 5;
constexpr double kSecondsPerDay = 86400.0;

// VariantTimes are compared in whole seconds: the sums of day fractions that lead to them are
// not exact, and a transition instant must compare equal to itself.
long long Seconds(double variantTime) { return std::llround(variantTime * kSecondsPerDay); }

bool ToVariantTime(SYSTEMTIME time, double& value) {
  return ::SystemTimeToVariantTime(&time, &value) != FALSE;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The instant at which a yearly rule (month, weekday, week 1-5 with 5 the last) falls in `year`.
bool YearlyTransition(const SYSTEMTIME& rule, int year, double& instant) {
  if (rule.wMonth < 1 || rule.wMonth > 12 || rule.wDayOfWeek >= kDaysPerWeek) return false;
  SYSTEMTIME day{};
  day.wYear = static_cast<WORD>(year);
  day.wMonth = rule.wMonth;
  day.wDay = 1;
  day.wHour = rule.wHour;
  day.wMinute = rule.wMinute;
  day.wSecond = rule.wSecond;
  // The system gives the weekday of the first of the month.
  FILETIME fileTime{};
  SYSTEMTIME first{};
  if (!::SystemTimeToFileTime(&day, &fileTime) || !::FileTimeToSystemTime(&fileTime, &first)) return false;
  int dayOfMonth = 1 + (rule.wDayOfWeek - first.wDayOfWeek + kDaysPerWeek) % kDaysPerWeek;
  const int week = rule.wDay > kLastWeekOfMonth ? kLastWeekOfMonth : rule.wDay;
  // The wanted week, or the last one the month has.
  for (int k = week - 1; k >= 1; --k) {
    if (dayOfMonth + kDaysPerWeek * k <= DaysInMonth(year, rule.wMonth)) {
      dayOfMonth += kDaysPerWeek * k;
      break;
    }
  }
  day.wDay = static_cast<WORD>(dayOfMonth);
  return ToVariantTime(day, instant);
}

// standardLocal and daylightLocal are the same instant on the zone's standard and daylight
// clocks: the beginning is stated on the first, the end on the second. For a wall-clock time of
// unknown kind both are that time.
bool IsDaylightAt(const TIME_ZONE_INFORMATION& zone, double standardLocal, double daylightLocal) {
  if (zone.StandardDate.wMonth == 0) return false;
  double begins = 0.0;
  double ends = 0.0;
  bool spansYearEnd = false;
  if (zone.StandardDate.wYear != 0) {
    if (!ToVariantTime(zone.DaylightDate, begins) || !ToVariantTime(zone.StandardDate, ends)) return false;
    spansYearEnd = ends <= begins;
  } else {
    SYSTEMTIME local{};
    if (!::VariantTimeToSystemTime(standardLocal, &local)) return false;
    if (!YearlyTransition(zone.DaylightDate, local.wYear, begins) ||
        !YearlyTransition(zone.StandardDate, local.wYear, ends)) {
      return false;
    }
    spansYearEnd = zone.StandardDate.wMonth <= zone.DaylightDate.wMonth;
  }
  const long long beginsAt = Seconds(begins);
  const long long endsAt = Seconds(ends);
  if (spansYearEnd) return Seconds(standardLocal) > beginsAt || Seconds(daylightLocal) < endsAt;
  return beginsAt < Seconds(standardLocal) && Seconds(daylightLocal) < endsAt;
}

// The given zone, or the current one; false when the system has none.
bool ZoneOrCurrent(const TIME_ZONE_INFORMATION* pZone, TIME_ZONE_INFORMATION& zone) {
  if (pZone) {
    zone = *pZone;
    return true;
  }
  return ::GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
}

}  // namespace

BOOL CTimeApi::IsDaylightTime(const double* pVariantTime, const TIME_ZONE_INFORMATION* pZone) {
  if (!pVariantTime || !pZone) return FALSE;
  return IsDaylightAt(*pZone, *pVariantTime, *pVariantTime);
}

void CTimeApi::UtcToLocalVariantTime(double& dVariantTime, const TIME_ZONE_INFORMATION* pZone) {
  TIME_ZONE_INFORMATION zone{};
  if (!ZoneOrCurrent(pZone, zone)) return;
  const double standardLocal = dVariantTime - zone.Bias / kMinutesPerDay;
  const double daylightLocal = standardLocal - zone.DaylightBias / kMinutesPerDay;
  LONG bias = zone.Bias;
  if (IsDaylightAt(zone, standardLocal, daylightLocal)) bias += zone.DaylightBias;
  dVariantTime -= bias / kMinutesPerDay;
}

void CTimeApi::LocalToUtcVariantTime(double& dVariantTime, const TIME_ZONE_INFORMATION* pZone) {
  TIME_ZONE_INFORMATION zone{};
  if (!ZoneOrCurrent(pZone, zone)) return;
  LONG bias = zone.Bias;
  if (IsDaylightAt(zone, dVariantTime, dVariantTime)) bias += zone.DaylightBias;
  dVariantTime += bias / kMinutesPerDay;
}
