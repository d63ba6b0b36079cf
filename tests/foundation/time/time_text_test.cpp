/*
 * Checks the conversions between 64-bit integers, dates and their texts. Dates are compared
 * through Text(), so a failure prints readable times; that text leaves the weekday out, and the
 * ParseDateTime table checks it separately. Parsers are given an output that already holds values,
 * which shows that fields missing from the input are cleared rather than kept.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "foundation/time/date_text.h"
#include "foundation/time/time_api.h"
#include "time_samples.h"

namespace {

using kx::test::MakeTime;
using kx::test::Text;
using kx::test::Variant;

std::wstring Str(const CStringEx& text) { return text.GetString(); }

TEST(TimeText, Int64ToStringAndBack) {
  const struct {
    __int64 value;
    const wchar_t* text;
  } cases[] = {
      {0, L"0"},
      {-1, L"-1"},
      {1615125909, L"1615125909"},
      {std::numeric_limits<__int64>::max(), L"9223372036854775807"},
      {std::numeric_limits<__int64>::min(), L"-9223372036854775808"},
  };
  for (const auto& c : cases) {
    CStringEx text;
    CTimeApi::Int64ToString(c.value, text);
    EXPECT_EQ(Str(text), c.text);
    __int64 back = 0;
    CTimeApi::StringToInt64(text, &back);
    EXPECT_EQ(back, c.value);
  }
  const struct {
    const wchar_t* text;
    __int64 value;
  } leading[] = {{L"  42abc", 42}, {L"-7", -7}, {L"", 0}, {L"x1", 0}};
  for (const auto& c : leading) {
    // Starts at 99, so the 0 expected for an empty or non-numeric text proves that the parser
    // wrote it.
    __int64 value = 99;
    CTimeApi::StringToInt64(c.text, &value);
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(TimeText, FormatsOfADateTime) {
  const double time = Variant(2021, 3, 7, 14, 5, 9);
  EXPECT_EQ(Str(CTimeApi::FormatDateTime(time)), L"2021-03-07 14:05:09");
  // The Z is appended without shifting the time: hour 14 stays 14 here and in the ISO form.
  EXPECT_EQ(Str(CTimeApi::FormatCompactUtc(time)), L"20210307T140509Z");
  EXPECT_EQ(Str(CTimeApi::FormatIsoUtc(time)), L"2021-03-07T14:05:09Z");
  // A three-digit year shows the padding to four digits: 987 becomes 0987.
  const SYSTEMTIME systemTime = MakeTime(987, 12, 1, 3, 4, 5);
  EXPECT_EQ(Str(CTimeApi::FormatDateTime(&systemTime)), L"0987-12-01 03:04:05");
  EXPECT_EQ(Str(CTimeApi::FormatDateTime(nullptr)), L"");
  std::wstring us;
  FormatUSDateTime(MakeTime(2021, 3, 7, 14, 5, 9), us);
  EXPECT_EQ(us, L"03/07/2021 14:05:09");
}

TEST(TimeText, FixedPositionParsers) {
  SYSTEMTIME time{};
  CTimeApi::ParseUSDateTime(L"03/07/2021 14:05:09", &time);
  EXPECT_EQ(Text(time), Text(MakeTime(2021, 3, 7, 14, 5, 9)));
  CTimeApi::ParseIsoDateTime(L"2021-03-07T14:05:09Z", &time);
  EXPECT_EQ(Text(time), Text(MakeTime(2021, 3, 7, 14, 5, 9)));
  CTimeApi::ParseUSDateTime(L"03/07", &time);  // what is missing is 0
  EXPECT_EQ(Text(time), Text(MakeTime(0, 3, 7)));
  CTimeApi::ParseIsoDateTime(L"", &time);
  EXPECT_EQ(Text(time), Text(MakeTime(0, 0, 0)));
  // No expectation follows: with a null output the call only has to return.
  CTimeApi::ParseUSDateTime(L"03/07/2021", nullptr);
}

TEST(TimeText, MeetingTimeTexts) {
  const struct {
    const wchar_t* text;
    SYSTEMTIME expected;
  } cases[] = {
      {L"03/07/2021 14:05:09", MakeTime(2021, 3, 7, 14, 5, 9)},
      {L"3/7/2021 4:5:9", MakeTime(2021, 3, 7, 4, 5, 9)},
      {L"12/31/1999", MakeTime(1999, 12, 31)},
      {L"", MakeTime(0, 0, 0)},
      {L"xx/yy/zz aa:bb:cc", MakeTime(0, 0, 0)},
  };
  for (const auto& c : cases) {
    // Every field starts nonzero, so one that ParseDateTime leaves untouched shows up in the
    // comparison.
    SYSTEMTIME out = MakeTime(1, 2, 3, 4, 5, 6, 7);
    out.wDayOfWeek = 3;
    ParseDateTime(c.text, out);
    EXPECT_EQ(Text(out), Text(c.expected)) << c.text;
    EXPECT_EQ(out.wDayOfWeek, 0);
  }
}

}  // namespace
