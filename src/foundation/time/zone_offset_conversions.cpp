#include <windows.h>

#include <oleauto.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/time/date_text.h"
#include "foundation/time/time_api.h"

namespace {

constexpr wchar_t kGmt[] = L"GMT";
constexpr wchar_t kGmtPlus[] = L"GMT+";
constexpr size_t kOffsetPrefixLength = 4;  // "GMT+" or "GMT-"
constexpr int kMinutesPerHour = 60;

enum class ESign { PlusIsEast, PlusIsWest };

// The bias (UTC = local + bias, in minutes) that the text's GMT offset names.
int GmtBias(std::wstring text, ESign sign, bool colonRequired) {
  const size_t gmt = text.rfind(kGmt);
  if (gmt != std::wstring::npos) text.erase(0, gmt);
  const size_t colon = text.find(L':');
  if (colonRequired && (colon == std::wstring::npos || colon < 1)) return 0;
  const size_t hoursAt = std::min(kOffsetPrefixLength, text.size());
  const size_t hoursEnd = colon == std::wstring::npos || colon < hoursAt ? text.size() : colon;
  const long hours = std::wcstol(text.substr(hoursAt, hoursEnd - hoursAt).c_str(), nullptr, 10);
  const long minutes = colon == std::wstring::npos ? 0 : std::wcstol(text.c_str() + colon + 1, nullptr, 10);
  const int bias = static_cast<int>(hours * kMinutesPerHour + minutes);
  const bool plus = text.compare(0, kOffsetPrefixLength, kGmtPlus) == 0;
  const bool negate = sign == ESign::PlusIsEast ? plus : !plus;
  return negate ? -bias : bias;
}

TIME_ZONE_INFORMATION ZoneOfBias(int biasMinutes) {
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = biasMinutes;
  return zone;
}

// Runs a VariantTime conversion on a SYSTEMTIME; the time stays as it was when it is no date.
template <class Convert>
void ThroughVariantTime(SYSTEMTIME& time, Convert convert) {
  double variantTime = 0.0;
  if (!::SystemTimeToVariantTime(&time, &variantTime)) return;
  convert(variantTime);
  SYSTEMTIME result{};
  if (::VariantTimeToSystemTime(variantTime, &result)) time = result;
}

}  // namespace

void UtcSystemTimeToLocal(SYSTEMTIME& time) {
  ThroughVariantTime(time, [](double& value) { CTimeApi::UtcToLocalVariantTime(value, nullptr); });
}

void LocalSystemTimeToUtc(SYSTEMTIME& time) {
  ThroughVariantTime(time, [](double& value) { CTimeApi::LocalToUtcVariantTime(value, nullptr); });
}

void UtcToCurrentLocal(SYSTEMTIME& time) {
  SYSTEMTIME local{};
  if (::SystemTimeToTzSpecificLocalTime(nullptr, &time, &local)) time = local;
}

void UtcToOffsetLocal(SYSTEMTIME& time, int biasMinutes) {
  const TIME_ZONE_INFORMATION zone = ZoneOfBias(biasMinutes);
  SYSTEMTIME local{};
  if (::SystemTimeToTzSpecificLocalTime(&zone, &time, &local)) time = local;
}

void GmtTextUtcToLocal(std::wstring text, SYSTEMTIME& time) {
  UtcToOffsetLocal(time, GmtBias(std::move(text), ESign::PlusIsEast, false));
}

void GmtTextLocalToUtc(std::wstring text, SYSTEMTIME& time) {
  const TIME_ZONE_INFORMATION zone = ZoneOfBias(GmtBias(std::move(text), ESign::PlusIsEast, false));
  SYSTEMTIME utc{};
  if (::TzSpecificLocalTimeToSystemTime(&zone, &time, &utc)) time = utc;
}

void GmtTextUtcToLocal2(std::wstring text, SYSTEMTIME& time) {
  UtcToOffsetLocal(time, GmtBias(std::move(text), ESign::PlusIsWest, true));
}
