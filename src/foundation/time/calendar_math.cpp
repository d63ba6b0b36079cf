#include <windows.h>

#include <oleauto.h>

#include <ctime>
#include <optional>

#include "foundation/time/time_api.h"

namespace {

constexpr int kTmYearBase = 1900;

// Local calendar fields to the runtime library's seconds; none when the runtime refuses them.
std::optional<__time64_t> LocalSeconds(const SYSTEMTIME& time) {
  std::tm fields{};
  fields.tm_year = time.wYear - kTmYearBase;
  fields.tm_mon = time.wMonth - 1;
  fields.tm_mday = time.wDay;
  fields.tm_hour = time.wHour;
  fields.tm_min = time.wMinute;
  fields.tm_sec = time.wSecond;
  fields.tm_isdst = -1;  // let the runtime decide, as for any wall-clock time
  const __time64_t seconds = _mktime64(&fields);
  if (seconds == -1) return std::nullopt;
  return seconds;
}

bool LocalFields(__time64_t seconds, SYSTEMTIME& time) {
  std::tm fields{};
  if (_localtime64_s(&fields, &seconds) != 0) return false;
  time = SYSTEMTIME{};
  time.wYear = static_cast<WORD>(fields.tm_year + kTmYearBase);
  time.wMonth = static_cast<WORD>(fields.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(fields.tm_wday);
  time.wDay = static_cast<WORD>(fields.tm_mday);
  time.wHour = static_cast<WORD>(fields.tm_hour);
  time.wMinute = static_cast<WORD>(fields.tm_min);
  time.wSecond = static_cast<WORD>(fields.tm_sec);
  return true;
}

bool ToSystemTime(double variantTime, SYSTEMTIME& time) {
  return ::VariantTimeToSystemTime(variantTime, &time) != FALSE;
}

}  // namespace

int CTimeApi::GetYearOfVariantTime(double dVariantTime) {
  SYSTEMTIME time{};
  return ToSystemTime(dVariantTime, time) ? time.wYear : 0;
}

BOOL CTimeApi::IsSameDay(double dFirst, double dSecond) {
  SYSTEMTIME first{};
  SYSTEMTIME second{};
  if (!ToSystemTime(dFirst, first) || !ToSystemTime(dSecond, second)) return FALSE;
  return first.wYear == second.wYear && first.wMonth == second.wMonth && first.wDay == second.wDay;
}

double CTimeApi::AddSeconds(double dVariantTime, int nSeconds) {
  SYSTEMTIME time{};
  if (!ToSystemTime(dVariantTime, time)) return dVariantTime;
  AddSeconds(&time, nSeconds);
  double result = dVariantTime;
  return ::SystemTimeToVariantTime(&time, &result) ? result : dVariantTime;
}

void CTimeApi::AddSeconds(SYSTEMTIME* pSystemTime, int nSeconds) {
  if (!pSystemTime) return;
  const std::optional<__time64_t> seconds = LocalSeconds(*pSystemTime);
  SYSTEMTIME result{};
  if (seconds && LocalFields(*seconds + nSeconds, result)) *pSystemTime = result;
}

__int64 CTimeApi::DiffSeconds(double dFirst, double dSecond) {
  SYSTEMTIME first{};
  SYSTEMTIME second{};
  if (!ToSystemTime(dFirst, first) || !ToSystemTime(dSecond, second)) return 0;
  return DiffSeconds(&first, &second);
}

__int64 CTimeApi::DiffSeconds(const SYSTEMTIME* pFirst, const SYSTEMTIME* pSecond) {
  if (!pFirst || !pSecond) return 0;
  const std::optional<__time64_t> first = LocalSeconds(*pFirst);
  const std::optional<__time64_t> second = LocalSeconds(*pSecond);
  if (!first || !second) return 0;
  return *first - *second;
}
