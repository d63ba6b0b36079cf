/*
 * Turns times into fixed-pattern texts and back, and 64-bit integers likewise. Parsing is driven
 * by tables of character positions, and formatting by printf patterns that all take the same six
 * fields in the same order. No zone conversion or range check takes place here.
 */
#include <windows.h>

#include <oleauto.h>

#include <cstdlib>
#include <string>

#include "foundation/time/time_api.h"

namespace {

// Position and width of each field in a fixed-position date text.
struct FieldAt {
  int start;
  int width;
};
struct DateLayout {
  FieldAt year, month, day, hour, minute, second;
};
// In "03/07/2021 14:05:09" the year starts at 6, the month at 0 and the day at 3. Both layouts
// have a ten-character date and one separator, so their time fields share positions.
constexpr DateLayout kUSLayout{{6, 4}, {0, 2}, {3, 2}, {11, 2}, {14, 2}, {17, 2}};
constexpr DateLayout kIsoLayout{{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};

// Conversion stops at the first non-digit, and a field without digits gives 0. Separators are not
// looked at, so fields must be zero-padded: in "3/7/2021" the day is read from "/2" and becomes 0.
WORD ReadField(const CStringEx& text, FieldAt field) {
  const CStringEx digits = text.Mid(field.start, field.width);
  return static_cast<WORD>(_wtoi(digits.GetString()));
}

void ParseFixed(const CStringEx& text, const DateLayout& layout, SYSTEMTIME* pSystemTime) {
  if (!pSystemTime) return;
  SYSTEMTIME time{};
  time.wYear = ReadField(text, layout.year);
  time.wMonth = ReadField(text, layout.month);
  time.wDay = ReadField(text, layout.day);
  time.wHour = ReadField(text, layout.hour);
  time.wMinute = ReadField(text, layout.minute);
  time.wSecond = ReadField(text, layout.second);
  *pSystemTime = time;
}

CStringEx FormatFields(const wchar_t* format, const SYSTEMTIME& time) {
  CStringEx text;
  // The argument order is fixed, so each format must use six integers from year down to second.
  text.Format(format, time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
  return text;
}

// A number outside the VariantTime range gives an empty text.
CStringEx FormatVariant(const wchar_t* format, double variantTime) {
  SYSTEMTIME time{};
  if (!::VariantTimeToSystemTime(variantTime, &time)) return CStringEx();
  return FormatFields(format, time);
}

constexpr wchar_t kDateTimeFormat[] = L"%04d-%02d-%02d %02d:%02d:%02d";
// The Z is only a literal character; the caller must pass a time that is already UTC.
constexpr wchar_t kCompactUtcFormat[] = L"%04d%02d%02dT%02d%02d%02dZ";
constexpr wchar_t kIsoUtcFormat[] = L"%04d-%02d-%02dT%02d:%02d:%02dZ";

}  // namespace

void CTimeApi::Int64ToString(__int64 nValue, CStringEx& strOut) { strOut = std::to_wstring(nValue).c_str(); }

void CTimeApi::StringToInt64(CStringEx strText, __int64* pValue) {
  // Leading white space is skipped and reading stops at the first non-digit: "12ab" gives 12, a
  // text without digits 0. Numbers out of range become the nearest 64-bit limit.
  if (!pValue) return;
  *pValue = _wcstoi64(strText.GetString(), nullptr, 10);
}

CStringEx CTimeApi::FormatDateTime(double dVariantTime) {
  return FormatVariant(kDateTimeFormat, dVariantTime);
}

CStringEx CTimeApi::FormatDateTime(const SYSTEMTIME* pSystemTime) {
  if (!pSystemTime) return CStringEx();
  // The fields are printed unchecked, so a zeroed SYSTEMTIME gives "0000-00-00 00:00:00".
  return FormatFields(kDateTimeFormat, *pSystemTime);
}

CStringEx CTimeApi::FormatCompactUtc(double dVariantTime) {
  return FormatVariant(kCompactUtcFormat, dVariantTime);
}

CStringEx CTimeApi::FormatIsoUtc(double dVariantTime) { return FormatVariant(kIsoUtcFormat, dVariantTime); }

void CTimeApi::ParseUSDateTime(CStringEx strText, SYSTEMTIME* pSystemTime) {
  ParseFixed(strText, kUSLayout, pSystemTime);
}

void CTimeApi::ParseIsoDateTime(CStringEx strText, SYSTEMTIME* pSystemTime) {
  ParseFixed(strText, kIsoLayout, pSystemTime);
}
