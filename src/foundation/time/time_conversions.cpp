/*
 * Converts between Unix seconds, FILETIME, SYSTEMTIME and VariantTime, with SYSTEMTIME as the
 * usual bridge and a 64-bit count of FILETIME units for the arithmetic. Longer conversions are
 * chained from shorter ones, so range limits and rounding are inherited from the steps in between.
 * Results are built in locals and stored only after the system calls have succeeded; callers
 * inside the class rely on this to detect a refused conversion.
 */
#include <windows.h>

#include <oleauto.h>

#include <limits>

#include "foundation/time/time_api.h"
#include "foundation/time/time_constants.h"

using namespace kx::time;

void CTimeApi::GetCurrentUnixTime(__int64* pUnixTime) {
  if (!pUnixTime) return;
  SYSTEMTIME now{};
  ::GetSystemTime(&now);
  // Whole seconds: the milliseconds are dropped before the variant-time round trip, which some
  // systems would otherwise round to the nearest second.
  now.wMilliseconds = 0;
  double variantTime = 0.0;
  SYSTEMTIME whole{};
  FILETIME fileTime{};
  if (!::SystemTimeToVariantTime(&now, &variantTime) || !::VariantTimeToSystemTime(variantTime, &whole) ||
      !::SystemTimeToFileTime(&whole, &fileTime)) {
    return;
  }
  unsigned __int64 value = 0;
  FileTimeToUInt64(&fileTime, &value);
  *pUnixTime = FileTimeToUnixTime(value);
}

// The fallback 0.0 is also the VariantTime of 1899-12-30 00:00, so the value alone does not tell
// failure from that date.
double CTimeApi::GetCurrentLocalVariantTime() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  double value = 0.0;
  return ::SystemTimeToVariantTime(&now, &value) ? value : 0.0;
}

double CTimeApi::GetCurrentUtcVariantTime() {
  double value = GetCurrentLocalVariantTime();
  LocalToUtcVariantTime(value, nullptr);
  return value;
}

void CTimeApi::UnixTimeToSystemTime(const __int64* pUnixTime, SYSTEMTIME* pSystemTime) {
  if (!pUnixTime || !pSystemTime) return;
  // FILETIME counts from 1601 and has no room beyond 2^63 units.
  constexpr __int64 kLatest =
      std::numeric_limits<__int64>::max() / kFileTimeUnitsPerSecond - kSecondsFrom1601To1970;
  // Checked before the addition below, so the sum can neither overflow nor be negative when it is
  // cast to unsigned. The lowest accepted value, -11644473600, becomes FILETIME 0, which is
  // 1601-01-01.
  if (*pUnixTime < -kSecondsFrom1601To1970 || *pUnixTime > kLatest) return;
  // Unix time 0 gives 11644473600 * 10000000 = 116444736000000000, the same number as
  // kUnixEpochFileTime.
  const unsigned __int64 value =
      static_cast<unsigned __int64>(*pUnixTime + kSecondsFrom1601To1970) * kFileTimeUnitsPerSecond;
  FILETIME fileTime{};
  UInt64ToFileTime(&value, &fileTime);
  SYSTEMTIME result{};
  if (::FileTimeToSystemTime(&fileTime, &result)) *pSystemTime = result;
}

void CTimeApi::SystemTimeToUnixTime(const SYSTEMTIME* pSystemTime, __int64* pUnixTime) {
  if (!pSystemTime || !pUnixTime) return;
  FILETIME fileTime{};
  if (!::SystemTimeToFileTime(pSystemTime, &fileTime)) return;
  unsigned __int64 value = 0;
  FileTimeToUInt64(&fileTime, &value);
  *pUnixTime = FileTimeToUnixTime(value);
}

// Goes through SYSTEMTIME and FILETIME, so a VariantTime before 1601, though a valid date, leaves
// the output unchanged.
void CTimeApi::VariantTimeToUnixTime(const double* pVariantTime, __int64* pUnixTime) {
  if (!pVariantTime || !pUnixTime) return;
  SYSTEMTIME systemTime{};
  if (!::VariantTimeToSystemTime(*pVariantTime, &systemTime)) return;
  SystemTimeToUnixTime(&systemTime, pUnixTime);
}

void CTimeApi::UnixTimeToVariantTime(const __int64* pUnixTime, double* pVariantTime) {
  if (!pUnixTime || !pVariantTime) return;
  SYSTEMTIME systemTime{};
  UnixTimeToSystemTime(pUnixTime, &systemTime);
  // UnixTimeToSystemTime reports no failure but leaves its output alone. The year is then still
  // the 0 set above, which no converted FILETIME can have, as those start in 1601.
  if (systemTime.wYear == 0) return;
  double value = 0.0;
  if (::SystemTimeToVariantTime(&systemTime, &value)) *pVariantTime = value;
}

__int64 CTimeApi::FileTimeToUnixTime(unsigned __int64 nFileTime) {
  // Written on the unsigned value, so that neither side of 1970 can overflow.
  if (nFileTime >= kUnixEpochFileTime) {
    return static_cast<__int64>((nFileTime - kUnixEpochFileTime) / kFileTimeUnitsPerSecond);
  }
  // The distance to 1970 is divided as a positive number and negated afterwards, which rounds
  // toward 1970. Half a second before it is 5000000 units, so the quotient and the result are 0.
  return -static_cast<__int64>((kUnixEpochFileTime - nFileTime) / kFileTimeUnitsPerSecond);
}

void CTimeApi::FileTimeToVariantTime(const FILETIME* pFileTime, double* pVariantTime) {
  if (!pFileTime || !pVariantTime) return;
  SYSTEMTIME systemTime{};
  double value = 0.0;
  if (::FileTimeToSystemTime(pFileTime, &systemTime) && ::SystemTimeToVariantTime(&systemTime, &value)) {
    *pVariantTime = value;
  }
}

void CTimeApi::VariantTimeToFileTime(const double* pVariantTime, FILETIME* pFileTime) {
  if (!pVariantTime || !pFileTime) return;
  SYSTEMTIME systemTime{};
  FILETIME value{};
  if (::VariantTimeToSystemTime(*pVariantTime, &systemTime) && ::SystemTimeToFileTime(&systemTime, &value)) {
    *pFileTime = value;
  }
}

// Joins the two 32-bit halves arithmetically instead of casting the pointer, because a FILETIME
// need not have the alignment of a 64-bit integer. The high half is widened before the shift;
// shifting a 32-bit value by 32 would be undefined.
void CTimeApi::FileTimeToUInt64(const FILETIME* pFileTime, unsigned __int64* pValue) {
  if (!pFileTime || !pValue) return;
  *pValue = (static_cast<unsigned __int64>(pFileTime->dwHighDateTime) << 32) | pFileTime->dwLowDateTime;
}

// The exact inverse of FileTimeToUInt64: the low 32 bits and the high 32 bits are stored
// separately.
void CTimeApi::UInt64ToFileTime(const unsigned __int64* pValue, FILETIME* pFileTime) {
  if (!pValue || !pFileTime) return;
  pFileTime->dwLowDateTime = static_cast<DWORD>(*pValue & 0xFFFFFFFFu);
  pFileTime->dwHighDateTime = static_cast<DWORD>(*pValue >> 32);
}
