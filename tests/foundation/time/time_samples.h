// Times and zones that the time tests share.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace kx::test {

inline SYSTEMTIME MakeTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                           int milliseconds = 0) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  time.wMilliseconds = static_cast<WORD>(milliseconds);
  return time;
}

inline double Variant(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  SYSTEMTIME time = MakeTime(year, month, day, hour, minute, second);
  double value = 0.0;
  ::SystemTimeToVariantTime(&time, &value);
  return value;
}

// "YYYY-MM-DD hh:mm:ss" of a VariantTime, for readable failures.
inline std::string Text(double variantTime) {
  SYSTEMTIME time{};
  if (!::VariantTimeToSystemTime(variantTime, &time)) return "not a date";
  char text[32] = {};
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", time.wYear, time.wMonth, time.wDay,
                time.wHour, time.wMinute, time.wSecond);
  return text;
}

inline std::string Text(const SYSTEMTIME& time) {
  char text[40] = {};
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.wYear, time.wMonth, time.wDay,
                time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
  return text;
}

// A yearly rule: month, weekday (0 Sunday), week 1-5 (5 the last), time of day.
inline SYSTEMTIME Rule(int month, int dayOfWeek, int week, int hour) {
  SYSTEMTIME rule{};
  rule.wMonth = static_cast<WORD>(month);
  rule.wDayOfWeek = static_cast<WORD>(dayOfWeek);
  rule.wDay = static_cast<WORD>(week);
  rule.wHour = static_cast<WORD>(hour);
  return rule;
}

inline TIME_ZONE_INFORMATION MakeZone(LONG bias, const wchar_t* standardName, SYSTEMTIME standardDate = {},
                                      SYSTEMTIME daylightDate = {}, LONG daylightBias = -60) {
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = bias;
  wcsncpy(zone.StandardName, standardName, 31);
  zone.StandardDate = standardDate;
  zone.DaylightDate = daylightDate;
  zone.DaylightBias = daylightBias;
  return zone;
}

// US Eastern: daylight from the second Sunday of March 02:00 to the first Sunday of November 02:00.
inline TIME_ZONE_INFORMATION EasternZone() {
  TIME_ZONE_INFORMATION zone = MakeZone(300, L"Eastern Standard Time", Rule(11, 0, 1, 2), Rule(3, 0, 2, 2));
  wcsncpy(zone.DaylightName, L"Eastern Daylight Time", 31);
  return zone;
}

// Sydney: daylight from the first Sunday of October 02:00 to the first Sunday of April 03:00.
inline TIME_ZONE_INFORMATION SydneyZone() {
  return MakeZone(-600, L"AUS Eastern Standard Time", Rule(4, 0, 1, 3), Rule(10, 0, 1, 2));
}

}  // namespace kx::test
