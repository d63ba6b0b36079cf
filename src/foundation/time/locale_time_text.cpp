/*
 * Builds date and time texts for the user or system locale by wrapping the Windows formatting
 * calls in one length-then-text helper. The date and time methods pick flags, locale and picture
 * by form, collect the result in a local string, and assign the output only once the text is
 * complete. The zone variant goes further: it formats the time, decides whether daylight time
 * applies to that same time, and appends a zone name and a GMT offset. A failing system call
 * therefore ends a method before its output is touched.
 */
#include <windows.h>

#include <oleauto.h>

#include <cstdlib>
#include <string>

#include "foundation/time/time_api.h"
#include "foundation/time/zone_name_field.h"
#include "foundation/trace/trace.h"

namespace {

constexpr wchar_t kDayNameFormat[] = L"dddd";
constexpr wchar_t kTimeMarkerFormat[] = L"tt";
constexpr wchar_t kZoneSeparator[] = L"    ";
constexpr int kMinutesPerHour = 60;

// Runs a GetDateFormatW/GetTimeFormatW-shaped call twice: for the length, then for the text.
// False when either call fails.
template <class Call>
bool FormatWith(Call call, std::wstring& text) {
  // The length the system reports includes the terminating null, so 0 can only mean failure, while
  // an empty text reports 1.
  const int length = call(nullptr, 0);
  if (length <= 0) return false;
  text.assign(static_cast<size_t>(length), L'\0');
  const int written = call(text.data(), length);
  if (written <= 0) return false;
  // Cuts the terminator that the system wrote into the buffer: "PM" comes back as 3 units and is
  // resized to 2. The second call's count is used, since that is what was really written.
  text.resize(static_cast<size_t>(written - 1));
  return true;
}

bool DateText(LCID locale, DWORD flags, const SYSTEMTIME* time, const wchar_t* format, std::wstring& text) {
  return FormatWith([&](wchar_t* buffer,
                        int units) { return ::GetDateFormatW(locale, flags, time, format, buffer, units); },
                    text);
}

bool TimeText(LCID locale, DWORD flags, const SYSTEMTIME* time, const wchar_t* format, std::wstring& text) {
  return FormatWith([&](wchar_t* buffer,
                        int units) { return ::GetTimeFormatW(locale, flags, time, format, buffer, units); },
                    text);
}

// True when the user's time format counts hours to 24.
bool UserClockHas24Hours() {
  std::wstring format;
  const bool read = FormatWith(
      [](wchar_t* buffer, int units) {
        return ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, buffer, units);
      },
      format);
  return read && format.find(L'H') != std::wstring::npos;
}

}  // namespace

void CTimeApi::GetLocalDateString(const SYSTEMTIME* pSystemTime, CStringEx& strOut, ELocalDateForm form) {
  std::wstring text;
  bool ok = false;
  switch (form) {
    case ELocalDateForm::SystemLongDate:
      ok = DateText(LOCALE_SYSTEM_DEFAULT, DATE_LONGDATE, pSystemTime, nullptr, text);
      break;
    case ELocalDateForm::DayName:
      // Flags must be 0 here, because GetDateFormatW refuses style flags together with an explicit
      // picture.
      ok = DateText(LOCALE_USER_DEFAULT, 0, pSystemTime, kDayNameFormat, text);
      break;
    case ELocalDateForm::UserLongDate:
      ok = DateText(LOCALE_USER_DEFAULT, DATE_LONGDATE, pSystemTime, nullptr, text);
      break;
    case ELocalDateForm::UserShortDate:
      ok = DateText(LOCALE_USER_DEFAULT, DATE_SHORTDATE, pSystemTime, nullptr, text);
      break;
  }
  if (!ok) {
    KX_TRACE_ERROR("CTimeApi::GetLocalDateString GetDateFormat ERROR",
                   KX_NAMED("dwLastError", ::GetLastError()));
    return;
  }
  strOut = text.c_str();
}

void CTimeApi::GetLocalTimeString(const SYSTEMTIME* pSystemTime, CStringEx& strOut, ELocalTimeForm form) {
  std::wstring text;
  switch (form) {
    case ELocalTimeForm::TimeMarker:
      if (UserClockHas24Hours()) {
        // An empty marker is a valid result on a 24-hour clock, so the output is cleared here,
        // unlike on the failure paths, which keep the old text.
        strOut.Empty();
        return;
      }
      if (!TimeText(LOCALE_USER_DEFAULT, TIME_NOSECONDS, pSystemTime, kTimeMarkerFormat, text)) {
        KX_TRACE_ERROR("CTimeApi::GetLocalTimeString GetLocalTimeMaker ERROR",
                       KX_NAMED("dwLastError", ::GetLastError()));
        return;
      }
      break;
    case ELocalTimeForm::NoSecondsNoMarker:
    case ELocalTimeForm::NoSeconds: {
      const DWORD flags =
          form == ELocalTimeForm::NoSeconds ? TIME_NOSECONDS : TIME_NOSECONDS | TIME_NOTIMEMARKER;
      if (!TimeText(LOCALE_USER_DEFAULT, flags, pSystemTime, nullptr, text)) {
        KX_TRACE_ERROR("CTimeApi::GetLocalTimeString GetTimeFormat ERROR",
                       KX_NAMED("dwLastError", ::GetLastError()));
        return;
      }
      break;
    }
  }
  strOut = text.c_str();
}

void CTimeApi::GetLocalTimeWithZone(CStringEx& strOut, const SYSTEMTIME* pSystemTime,
                                    const TIME_ZONE_INFORMATION* pZone) {
  // The time is captured once, so the clock text and the daylight decision describe the same
  // moment.
  SYSTEMTIME time{};
  if (pSystemTime) {
    time = *pSystemTime;
  } else {
    ::GetLocalTime(&time);
  }
  TIME_ZONE_INFORMATION zone{};
  if (pZone) {
    // Only failure matters here. Which half of the year the system reports is ignored, because the
    // time to format may lie in another season than now.
    zone = *pZone;
  } else if (KX_FAILED_WIN32(::GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID)) {
    return;
  }
  std::wstring text;
  if (KX_FAILED_WIN32(TimeText(LOCALE_SYSTEM_DEFAULT, TIME_NOSECONDS, &time, nullptr, text))) return;

  double variantTime = 0.0;
  // A time that cannot be converted to a VariantTime counts as standard time.
  const bool daylight = ::SystemTimeToVariantTime(&time, &variantTime) && IsDaylightTime(&variantTime, &zone);
  const CStringEx standardName = kx::time::ZoneNameText(zone.StandardName);
  CStringEx zoneName = standardName;
  CStringEx daylightName;
  // The daylight name is looked up in the machine's zone keys by the standard name, not taken from
  // zone.DaylightName. If no key matches, the standard name stays.
  if (daylight && QueryDLTFROMSTD(standardName, daylightName) == 0) zoneName = daylightName;

  // With Bias 300 and DaylightBias -60 this is 300 in winter and 240 in summer, shown as -05:00
  // and -04:00.
  const LONG totalBias = zone.Bias + (daylight ? zone.DaylightBias : 0);
  CStringEx offset;
  // Both values are tested so that a zone at Greenwich still shows its summer offset: Bias 0 with
  // DaylightBias -60 gives -60 and prints +01:00.
  if (zone.Bias == 0 && totalBias == 0) {
    offset = L" (GMT) ";
  } else {
    // The sign is split off first, so hours and minutes both come from a positive number: -330
    // becomes 330, then 5 and 30, printed as +05:30.
    const LONG minutes = std::labs(totalBias);
    // A negative bias lies east of Greenwich: local = UTC - bias.
    offset.Format(L" (GMT %s%02d:%02d)", totalBias < 0 ? L"+" : L"-",
                  static_cast<int>(minutes / kMinutesPerHour), static_cast<int>(minutes % kMinutesPerHour));
  }
  strOut = text.c_str();
  strOut += kZoneSeparator;
  strOut += zoneName;
  strOut += offset;
}
