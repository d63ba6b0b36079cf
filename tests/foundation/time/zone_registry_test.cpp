// These read the real time-zone keys of the machine (the Wine prefix's, which carry the system's
// own values).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/time/time_api.h"
#include "support/debug_output.h"
#include "time_samples.h"

namespace {

using kx::test::MakeZone;
using kx::test::Text;
using kx::test::Variant;

std::wstring Str(const CStringEx& text) { return text.GetString(); }

// The expected values are the zone's biases in minutes and its yearly rules, where wDay is a week
// number: month 11 with day 1 is the first such weekday of November, month 3 with day 2 the second
// of March.
TEST(ZoneRegistry, LoadsAZoneWithItsNamesAndRules) {
  TIME_ZONE_INFORMATION zone{};
  ASSERT_TRUE(CTimeApi::LoadZoneFromRegistry(L"Eastern Standard Time", &zone));
  EXPECT_EQ(zone.Bias, 300);
  EXPECT_EQ(zone.StandardBias, 0);
  EXPECT_EQ(zone.DaylightBias, -60);
  EXPECT_STREQ(zone.StandardName, L"Eastern Standard Time");
  EXPECT_STREQ(zone.DaylightName, L"Eastern Daylight Time");
  EXPECT_EQ(zone.StandardDate.wMonth, 11);
  EXPECT_EQ(zone.StandardDate.wDay, 1);
  EXPECT_EQ(zone.DaylightDate.wMonth, 3);
  EXPECT_EQ(zone.DaylightDate.wDay, 2);

  // The daylight rule of the loaded zone, on the local clock.
  double value = Variant(2021, 3, 14, 3);
  // Daylight time starts at 02:00 local on March 14, which is 07:00 UTC. At 03:00 UTC standard
  // time still holds: minus 300 minutes gives 22:00 on the 13th. Comparing the UTC clock with the
  // rule directly would give 23:00.
  CTimeApi::UtcToLocalVariantTime(value, &zone);
  EXPECT_EQ(Text(value), "2021-03-13 22:00:00");
  value = Variant(2021, 7, 1, 12);
  // In July the daylight bias counts as well: 300 - 60 = 240 minutes, so 12:00 becomes 08:00.
  CTimeApi::UtcToLocalVariantTime(value, &zone);
  EXPECT_EQ(Text(value), "2021-07-01 08:00:00");
}

TEST(ZoneRegistry, LoadsTheRulesOfAYearWhereTheZoneHasThem) {
  TIME_ZONE_INFORMATION zone{};
  // The third argument picks the year whose rules are loaded.
  ASSERT_TRUE(CTimeApi::LoadZoneFromRegistry(L"Eastern Standard Time", &zone, 2006));
  EXPECT_EQ(zone.StandardDate.wMonth, 10);  // before 2007: the last Sunday of October
  EXPECT_EQ(zone.StandardDate.wDay, 5);
  EXPECT_EQ(zone.DaylightDate.wMonth, 4);
  EXPECT_STREQ(zone.StandardName, L"Eastern Standard Time");

  // The struct still holds the October rule of 2006, so month 11 below proves that it was
  // overwritten.
  ASSERT_TRUE(CTimeApi::LoadZoneFromRegistry(L"Eastern Standard Time", &zone, 2090));
  EXPECT_EQ(zone.StandardDate.wMonth, 11);  // no record for the year: the zone's own rules
}

TEST(ZoneRegistry, AnUnknownZoneLoadsNothing) {
  // Starts with a bias and a name, so the zero and the empty name below show that a failed load
  // clears the output.
  TIME_ZONE_INFORMATION zone = MakeZone(77, L"before");
  EXPECT_FALSE(CTimeApi::LoadZoneFromRegistry(L"No Such Standard Time", &zone));
  EXPECT_EQ(zone.Bias, 0);
  EXPECT_STREQ(zone.StandardName, L"");
  EXPECT_FALSE(CTimeApi::LoadZoneFromRegistry(L"Eastern Standard Time", nullptr));
}

TEST(ZoneRegistry, DisplayName) {
  CStringEx display;
  CTimeApi::GetZoneDisplayName(L"W. Europe Standard Time", display);
  EXPECT_EQ(Str(display), L"(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna");
}

TEST(ZoneRegistry, DaylightNameOfAStandardName) {
  CStringEx daylight = L"unchanged";
  // 0 means found and -1 not found; on -1 the output string keeps its old text.
  EXPECT_EQ(CTimeApi::QueryDLTFROMSTD(L"W. Europe Standard Time", daylight), 0);
  EXPECT_EQ(Str(daylight), L"W. Europe Daylight Time");

  daylight = L"unchanged";
  EXPECT_EQ(CTimeApi::QueryDLTFROMSTD(L"w. europe standard time", daylight), -1);  // case counts
  EXPECT_EQ(CTimeApi::QueryDLTFROMSTD(L"No Such Standard Time", daylight), -1);
  EXPECT_EQ(Str(daylight), L"unchanged");

  kx::test::CDebugOutputCapture debug;
  EXPECT_EQ(CTimeApi::QueryDLTFROMSTD(nullptr, daylight), -1);
  EXPECT_TRUE(debug.Contains("CTimeApi::QueryDLTFROMSTD: input para is NULL!\n"));
}

TEST(ZoneRegistry, TheZoneNameMapHoldsEveryZoneByKey) {
  CTimeApi::ZoneNameMap zones;
  CTimeApi::LoadZoneNameMap(HKEY_LOCAL_MACHINE, zones);
  // Only a lower bound, since the number of zones differs between systems.
  EXPECT_GT(zones.size(), 100u);
  // Fatal on failure, because at() below would throw for a missing key.
  ASSERT_EQ(zones.count(L"UTC"), 1u);
  // The map goes from key name to standard name. The two differ for UTC and are equal for W.
  // Europe Standard Time.
  EXPECT_EQ(Str(zones.at(L"UTC")), L"Coordinated Universal Time");
  EXPECT_EQ(Str(zones.at(L"W. Europe Standard Time")), L"W. Europe Standard Time");

  CTimeApi::ZoneNameMap none;
  // A root without the zones key adds nothing to the map.
  CTimeApi::LoadZoneNameMap(HKEY_CURRENT_USER, none);  // no zones there
  EXPECT_TRUE(none.empty());
}

TEST(ZoneNames, WindowsZoneToIana) {
  const struct {
    const wchar_t* standardName;
    const wchar_t* iana;
  } cases[] = {
      {L"W. Europe Standard Time", L"Europe/Berlin"},
      {L"UTC", L"Atlantic/Reykjavik"},  // not a "Std" name, but a key name of the table
      {L"Coordinated Universal Time", L"Atlantic/Reykjavik"},  // the "Std" name of the key UTC
      {L"eastern standard time", L"America/New_York"},
      {L"Turkey Standard Time", L"Europe/Istanbul"},
      {L"GTB Standard Time", L"Europe/Istanbul"},
      {L"Pacific SA Standard Time", L"America/New_York"},
  };
  for (const auto& c : cases) {
    // Bias 0 and no dates, whatever the zone: the lookup goes by StandardName alone. The
    // lower-case row shows that case does not count here, unlike in QueryDLTFROMSTD.
    const TIME_ZONE_INFORMATION zone = MakeZone(0, c.standardName);
    CStringEx iana = L"unchanged";
    CTimeApi::WindowsZoneToIana(&zone, iana);
    EXPECT_EQ(Str(iana), c.iana) << c.standardName;
  }
}

TEST(ZoneNames, AZoneOutsideTheTableLeavesTheNameUnchanged) {
  // The empty name must also match no row.
  for (const wchar_t* standardName : {L"No Such Standard Time", L"Aleutian Standard Time", L""}) {
    const TIME_ZONE_INFORMATION zone = MakeZone(0, standardName);
    CStringEx iana = L"unchanged";
    CTimeApi::WindowsZoneToIana(&zone, iana);
    EXPECT_EQ(Str(iana), L"unchanged") << standardName;
  }
  CStringEx iana = L"unchanged";
  CTimeApi::WindowsZoneToIana(nullptr, iana);
  EXPECT_EQ(Str(iana), L"unchanged");
}

TEST(ZoneNames, TheCurrentZoneHasAnIanaName) {
  TIME_ZONE_INFORMATION current{};
  ASSERT_NE(::GetTimeZoneInformation(&current), TIME_ZONE_ID_INVALID);
  CStringEx keyName;
  // Goes from the current standard name to the registry key and loads that key; an equal bias
  // shows that the key belongs to the current zone.
  CTimeApi::TimeZoneToWindowsZone(&current, keyName);
  TIME_ZONE_INFORMATION fromKey{};
  ASSERT_TRUE(CTimeApi::LoadZoneFromRegistry(keyName, &fromKey)) << Str(keyName);
  EXPECT_EQ(fromKey.Bias, current.Bias);
  CStringEx iana;
  CTimeApi::WindowsZoneToIana(&current, iana);
  // The name itself depends on the machine, so only its presence is checked.
  EXPECT_GT(iana.GetLength(), 0) << Str(keyName);
}

TEST(ZoneNames, ManyThreadsMayAskAtOnce) {
  constexpr int kThreads = 8;
  // Sized before the threads start: each thread writes only its own element, so no lock is needed,
  // and the elements are read after the joins.
  std::vector<std::wstring> results(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // The index is captured by value, because the loop goes on changing i while the threads run.
    threads.emplace_back([&results, i] {
      // Odd and even threads ask for different zones, so an answer that strayed between threads
      // would show.
      const TIME_ZONE_INFORMATION zone =
          MakeZone(0, i % 2 ? L"Coordinated Universal Time" : L"W. Europe Standard Time");
      for (int round = 0; round < 20; ++round) {
        CStringEx iana;
        CTimeApi::WindowsZoneToIana(&zone, iana);
        // Each round overwrites the last, so the final round's answer is the one compared.
        results[i] = iana.GetString();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) EXPECT_EQ(results[i], i % 2 ? L"Atlantic/Reykjavik" : L"Europe/Berlin");
}

TEST(ZoneNames, TimeZoneToWindowsZone) {
  // Matches the standard name of the key UTC without regard to case, and yields the key's own
  // name.
  const TIME_ZONE_INFORMATION utc = MakeZone(0, L"coordinated universal time");
  CStringEx keyName = L"unchanged";
  CTimeApi::TimeZoneToWindowsZone(&utc, keyName);
  EXPECT_EQ(Str(keyName), L"UTC");
  const TIME_ZONE_INFORMATION unknown = MakeZone(0, L"No Such Standard Time");
  keyName = L"unchanged";
  CTimeApi::TimeZoneToWindowsZone(&unknown, keyName);
  EXPECT_EQ(Str(keyName), L"unchanged");
}

// Several zones can share one IANA name, so the way back need not return the starting zone: W.
// Europe Standard Time maps to Europe/Berlin, which maps back to Central Europe Standard Time.
TEST(ZoneNames, IanaToZone) {
  TIME_ZONE_INFORMATION zone{};
  ASSERT_TRUE(CTimeApi::IanaToTimeZone(L"europe/berlin", &zone));
  EXPECT_EQ(zone.Bias, -60);
  EXPECT_STREQ(zone.StandardName, L"Central Europe Standard Time");  // the first row of that name
  EXPECT_FALSE(CTimeApi::IanaToTimeZone(L"Mars/Olympus_Mons", &zone));

  CStringEx standardName;
  ASSERT_TRUE(CTimeApi::GetStdNameFromIana(L"America/New_York", standardName));
  EXPECT_EQ(Str(standardName), L"Eastern Standard Time");  // the first row of that name
  EXPECT_FALSE(CTimeApi::GetStdNameFromIana(L"Mars/Olympus_Mons", standardName));
}

}  // namespace
