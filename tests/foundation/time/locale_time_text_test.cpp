#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/time/time_api.h"
#include "support/fixtures.h"
#include "time_samples.h"

namespace {

using kx::test::EasternZone;
using kx::test::MakeTime;
using kx::test::MakeZone;
using kx::test::Rule;
using Form = CTimeApi::ELocalDateForm;
using TimeForm = CTimeApi::ELocalTimeForm;

std::wstring Str(const CStringEx& text) { return text.GetString(); }

std::wstring LocaleInfo(LCTYPE item) {
  wchar_t text[128] = {};
  ::GetLocaleInfoW(LOCALE_USER_DEFAULT, item, text, 128);
  return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const SYSTEMTIME kSundayAfternoon = MakeTime(2021, 3, 7, 14, 5, 9);  // a Sunday

TEST(LocaleTimeText, DateForms) {
  CStringEx text;
  CTimeApi::GetLocalDateString(&kSundayAfternoon, text, Form::DayName);
  EXPECT_EQ(Str(text), LocaleInfo(LOCALE_SDAYNAME7));

  for (Form form : {Form::SystemLongDate, Form::UserLongDate, Form::UserShortDate}) {
    text = L"";
    CTimeApi::GetLocalDateString(&kSundayAfternoon, text, form);
    EXPECT_NE(Str(text).find(L"7"), std::wstring::npos) << Str(text);
  }
  CTimeApi::GetLocalDateString(&kSundayAfternoon, text, Form::UserLongDate);
  EXPECT_NE(Str(text).find(LocaleInfo(LOCALE_SMONTHNAME3)), std::wstring::npos) << Str(text);
  EXPECT_NE(Str(text).find(L"2021"), std::wstring::npos) << Str(text);

  CTimeApi::GetLocalDateString(nullptr, text, Form::DayName);  // today
  EXPECT_GT(text.GetLength(), 0);
}

TEST(LocaleTimeText, AFailedDateFormatIsTracedAndLeavesTheTextAlone) {
  kx::test::CTraceFile trace;
  const SYSTEMTIME invalid = MakeTime(2021, 13, 40);
  CStringEx text = L"unchanged";
  CTimeApi::GetLocalDateString(&invalid, text, Form::UserShortDate);
  EXPECT_EQ(Str(text), L"unchanged");
  EXPECT_TRUE(trace.Contains("CTimeApi::GetLocalDateString GetDateFormat ERROR"));
}

TEST(LocaleTimeText, TimeForms) {
  const bool twentyFourHours = LocaleInfo(LOCALE_STIMEFORMAT).find(L'H') != std::wstring::npos;
  CStringEx text = L"unchanged";
  CTimeApi::GetLocalTimeString(&kSundayAfternoon, text, TimeForm::TimeMarker);
  EXPECT_EQ(Str(text), twentyFourHours ? L"" : LocaleInfo(LOCALE_S2359));

  CTimeApi::GetLocalTimeString(&kSundayAfternoon, text, TimeForm::NoSecondsNoMarker);
  EXPECT_NE(Str(text).find(L"05"), std::wstring::npos);
  EXPECT_EQ(Str(text).find(L"09"), std::wstring::npos);
  if (!twentyFourHours) EXPECT_EQ(Str(text).find(LocaleInfo(LOCALE_S2359)), std::wstring::npos);

  CTimeApi::GetLocalTimeString(&kSundayAfternoon, text, TimeForm::NoSeconds);
  EXPECT_NE(Str(text).find(L"05"), std::wstring::npos);
  if (!twentyFourHours) EXPECT_NE(Str(text).find(LocaleInfo(LOCALE_S2359)), std::wstring::npos);
}

TEST(LocaleTimeText, AFailedTimeFormatIsTracedAndLeavesTheTextAlone) {
  kx::test::CTraceFile trace;
  const SYSTEMTIME invalid = MakeTime(2021, 3, 7, 25, 61);
  CStringEx text = L"unchanged";
  CTimeApi::GetLocalTimeString(&invalid, text, TimeForm::NoSeconds);
  EXPECT_EQ(Str(text), L"unchanged");
  EXPECT_TRUE(trace.Contains("CTimeApi::GetLocalTimeString GetTimeFormat ERROR"));
}

TEST(LocaleTimeText, TimeWithZone) {
  const TIME_ZONE_INFORMATION eastern = EasternZone();
  const TIME_ZONE_INFORMATION berlin =
      MakeZone(-60, L"W. Europe Standard Time", Rule(10, 0, 5, 3), Rule(3, 0, 5, 2));
  const TIME_ZONE_INFORMATION india = MakeZone(-330, L"India Standard Time");
  const TIME_ZONE_INFORMATION greenwich = MakeZone(0, L"Greenwich Standard Time");
  const struct {
    SYSTEMTIME time;
    const TIME_ZONE_INFORMATION* zone;
    const wchar_t* ending;
  } cases[] = {
      {MakeTime(2021, 7, 1, 14, 5), &eastern, L"    Eastern Daylight Time (GMT -04:00)"},
      {MakeTime(2021, 1, 15, 14, 5), &eastern, L"    Eastern Standard Time (GMT -05:00)"},
      {MakeTime(2021, 1, 15, 14, 5), &berlin, L"    W. Europe Standard Time (GMT +01:00)"},
      {MakeTime(2021, 7, 1, 14, 5), &berlin, L"    W. Europe Daylight Time (GMT +02:00)"},
      {MakeTime(2021, 7, 1, 14, 5), &india, L"    India Standard Time (GMT +05:30)"},
      {MakeTime(2021, 7, 1, 14, 5), &greenwich, L"    Greenwich Standard Time (GMT) "},
  };
  for (const auto& c : cases) {
    CStringEx text;
    CTimeApi::GetLocalTimeWithZone(text, &c.time, c.zone);
    EXPECT_TRUE(EndsWith(Str(text), c.ending)) << Str(text);
    EXPECT_NE(Str(text).find(L"05"), std::wstring::npos) << Str(text);
  }
  CStringEx now;
  CTimeApi::GetLocalTimeWithZone(now, nullptr, nullptr);
  EXPECT_NE(Str(now).find(L"(GMT"), std::wstring::npos) << Str(now);
}

}  // namespace
