// Time stamps of the ticket cache: seconds since 1970-01-01 UTC.
#include <windows.h>

#include <oleauto.h>

#include "foundation/trace/trace.h"
#include "signin/login/sso_login_common.h"

namespace {
constexpr __int64 kFileTimeOf1970 = 116444736000000000LL;
constexpr __int64 kFileTimeUnitsPerSecond = 10000000LL;
constexpr int kHighPartShift = 32;
constexpr __int64 kHighPartDivisor = 1LL << kHighPartShift;
}  // namespace

void CSSOLoginCommon::GetCurrentTimeAsGMTTimeStamp(__int64* pOut) {
  KX_SCOPE("CSSOLoginCommon::GetCurrentTimeAsGMTTimeStamp");
  if (pOut == nullptr) return;
  SYSTEMTIME now = {};
  ::GetSystemTime(&now);
  double variantTime = 0;
  ::SystemTimeToVariantTime(&now, &variantTime);
  VariantTimeToTimeStamp(&variantTime, pOut);
}

void CSSOLoginCommon::VariantTimeToTimeStamp(const double* pVariantTime, __int64* pOut) {
  KX_SCOPE("CSSOLoginCommon::VariantTimeToTimeStamp");
  if (pVariantTime == nullptr || pOut == nullptr) return;
  SYSTEMTIME systemTime = {};
  ::VariantTimeToSystemTime(*pVariantTime, &systemTime);
  SysTimeToTimeStamp(&systemTime, pOut);
}

void CSSOLoginCommon::SysTimeToTimeStamp(const SYSTEMTIME* pSystemTime, __int64* pOut) {
  KX_SCOPE("CSSOLoginCommon::SysTimeToTimeStamp");
  if (pSystemTime == nullptr || pOut == nullptr) return;
  FILETIME fileTime = {};
  ::SystemTimeToFileTime(pSystemTime, &fileTime);
  __int64 value = 0;
  FileTimeToInt64(&fileTime, &value);
  *pOut = (value - kFileTimeOf1970) / kFileTimeUnitsPerSecond;
}

void CSSOLoginCommon::FileTimeToInt64(const FILETIME* pFileTime, __int64* pOut) {
  KX_SCOPE("CSSOLoginCommon::FileTimeToInt64");
  if (pFileTime == nullptr || pOut == nullptr) return;
  *pOut = static_cast<__int64>((static_cast<unsigned __int64>(pFileTime->dwHighDateTime) << kHighPartShift) +
                               pFileTime->dwLowDateTime);
}

void CSSOLoginCommon::Int64ToFileTime(const __int64* pValue, FILETIME* pOut) {
  KX_SCOPE("CSSOLoginCommon::Int64ToFileTime");
  if (pValue == nullptr || pOut == nullptr) return;
  pOut->dwHighDateTime = static_cast<DWORD>(*pValue / kHighPartDivisor);
  pOut->dwLowDateTime = static_cast<DWORD>(*pValue & 0xFFFFFFFF);
}
