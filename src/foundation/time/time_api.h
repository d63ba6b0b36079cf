// CTimeApi: static time operations; no object is ever made.
//
// Time forms: Unix seconds (signed, since 1970-01-01 UTC); FILETIME (100-ns units since
// 1601-01-01 UTC); SYSTEMTIME; VariantTime (OLE Automation date: days since 1899-12-30, converted
// by the system without milliseconds); TIME_ZONE_INFORMATION (UTC = local + Bias, in minutes).
//
// Every operation is reentrant and may run on any thread. NULL pointers make an operation do
// nothing (FALSE or -1 where it has a result); a conversion that fails leaves its output as it
// was. The zone-name map behind WindowsZoneToIana and TimeZoneToWindowsZone is filled once per
// process from the machine's time-zone keys and guarded by a lock.
//
// Daylight rules are those of TIME_ZONE_INFORMATION: DaylightDate is when daylight time begins,
// in local standard time; StandardDate is when it ends, in local daylight time. A date without a
// year is a yearly rule (month, weekday, week 1-5 with 5 the last, time of day), evaluated in the
// year of the time tested; a date with a year is an absolute date. The transition instants
// themselves are not daylight time.
#pragma once

#include <windows.h>

#include <map>

#include "foundation/text/string_ex.h"

class CTimeApi {
 public:
  CTimeApi() = delete;

  // Time-zone key name -> that zone's "Std" display name, ordered by key text.
  struct CKeyTextLess {
    bool operator()(const CStringEx& a, const CStringEx& b) const { return a.Compare(b.GetString()) < 0; }
  };
  using ZoneNameMap = std::map<CStringEx, CStringEx, CKeyTextLess>;

  // --- Now ---
  static void GetCurrentUnixTime(__int64* pUnixTime);  // whole seconds of UTC now
  static double GetCurrentLocalVariantTime();          // 0 when the system refuses
  static double GetCurrentUtcVariantTime();            // local now, then LocalToUtcVariantTime

  // --- Conversions ---
  static void UnixTimeToSystemTime(const __int64* pUnixTime, SYSTEMTIME* pSystemTime);
  // Seconds truncated toward zero: 1969-12-31 23:59:58.500 gives -1.
  static void SystemTimeToUnixTime(const SYSTEMTIME* pSystemTime, __int64* pUnixTime);
  static void VariantTimeToUnixTime(const double* pVariantTime, __int64* pUnixTime);
  static void UnixTimeToVariantTime(const __int64* pUnixTime, double* pVariantTime);
  static __int64 FileTimeToUnixTime(unsigned __int64 nFileTime);  // truncated toward zero
  static void FileTimeToVariantTime(const FILETIME* pFileTime, double* pVariantTime);
  static void VariantTimeToFileTime(const double* pVariantTime, FILETIME* pFileTime);
  static void FileTimeToUInt64(const FILETIME* pFileTime, unsigned __int64* pValue);
  static void UInt64ToFileTime(const unsigned __int64* pValue, FILETIME* pFileTime);

  // --- Zones and daylight time ---
  // TRUE when the local time lies in daylight time of the zone.
  static BOOL IsDaylightTime(const double* pVariantTime, const TIME_ZONE_INFORMATION* pZone);
  // UTC to local time of the zone (NULL: the current zone). Daylight time is decided on the local
  // time, so the hours around a transition come out right.
  static void UtcToLocalVariantTime(double& dVariantTime, const TIME_ZONE_INFORMATION* pZone);
  // Local time of the zone (NULL: the current zone) to UTC.
  static void LocalToUtcVariantTime(double& dVariantTime, const TIME_ZONE_INFORMATION* pZone);

  // --- Calendar (through the runtime library's local calendar; milliseconds become 0) ---
  static int GetYearOfVariantTime(double dVariantTime);  // 0 when it is no date
  static BOOL IsSameDay(double dFirst, double dSecond);
  static double AddSeconds(double dVariantTime, int nSeconds);
  static void AddSeconds(SYSTEMTIME* pSystemTime, int nSeconds);
  static __int64 DiffSeconds(double dFirst, double dSecond);  // first - second
  static __int64 DiffSeconds(const SYSTEMTIME* pFirst, const SYSTEMTIME* pSecond);

  // --- Numbers and texts ---
  static void Int64ToString(__int64 nValue, CStringEx& strOut);
  static void StringToInt64(CStringEx strText, __int64* pValue);  // leading decimal number
  static CStringEx FormatDateTime(double dVariantTime);           // "2021-03-07 14:05:09"
  static CStringEx FormatDateTime(const SYSTEMTIME* pSystemTime);
  static CStringEx FormatCompactUtc(double dVariantTime);  // "20210307T140509Z"
  static CStringEx FormatIsoUtc(double dVariantTime);      // "2021-03-07T14:05:09Z"
  // Fixed positions: "MM/DD/YYYY HH:MM:SS" and "YYYY-MM-DD?HH:MM:SS". Fields not present are 0.
  static void ParseUSDateTime(CStringEx strText, SYSTEMTIME* pSystemTime);
  static void ParseIsoDateTime(CStringEx strText, SYSTEMTIME* pSystemTime);

  // --- Texts of the user's locale (NULL time: the current local time) ---
  enum class ELocalDateForm {
    SystemLongDate,  // the system default locale, long date
    DayName,         // the user default locale, the day's name ("dddd")
    UserLongDate,    // the user default locale, long date
    UserShortDate,   // the user default locale, short date
  };
  // On failure out stays as it was.
  static void GetLocalDateString(const SYSTEMTIME* pSystemTime, CStringEx& strOut,
                                 ELocalDateForm form = ELocalDateForm::SystemLongDate);
  enum class ELocalTimeForm {
    TimeMarker,         // the AM/PM marker alone; empty when the user's clock has 24 hours
    NoSecondsNoMarker,  // hours and minutes without the marker
    NoSeconds,          // hours and minutes with the marker
  };
  // In the user default locale. On failure out stays as it was.
  static void GetLocalTimeString(const SYSTEMTIME* pSystemTime, CStringEx& strOut, ELocalTimeForm form);
  // "h:mm tt    <zone name> (GMT +hh:mm)" in the system default locale; NULL time: the current
  // local time; NULL zone: the current zone. The zone name is its daylight name while daylight
  // time applies.
  static void GetLocalTimeWithZone(CStringEx& strOut, const SYSTEMTIME* pSystemTime,
                                   const TIME_ZONE_INFORMATION* pZone);

  // --- The machine's time-zone keys ---
  // 0 and the "Dlt" name of the zone whose "Std" equals the name exactly; -1 when there is none.
  static int QueryDLTFROMSTD(const wchar_t* lpszStandardName, CStringEx& strDaylightName);
  // The zone of that key: names from "Std" and "Dlt", rules from "TZI". TRUE when the rules were
  // read; on FALSE the zone is zero-filled apart from the names found.
  static BOOL LoadZoneFromRegistry(CStringEx strKeyName, TIME_ZONE_INFORMATION* pZone);
  // The same, with the rules of that year from "Dynamic DST" where the key has them.
  static BOOL LoadZoneFromRegistry(CStringEx strKeyName, TIME_ZONE_INFORMATION* pZone, int nYear);
  static void GetZoneDisplayName(CStringEx strKeyName, CStringEx& strDisplay);
  // Fills the map from the zones under root (only the machine hive is used by the module).
  static void LoadZoneNameMap(HKEY hRoot, ZoneNameMap& mapZones);

  // --- Zone names ---
  // The IANA name of the zone: its StandardName is first turned into a key name through the
  // zone-name map (ignoring case), then looked up in the built-in table. Unchanged when not found.
  static void WindowsZoneToIana(const TIME_ZONE_INFORMATION* pZone, CStringEx& strIana);
  // The key name alone; unchanged when no zone's "Std" matches.
  static void TimeZoneToWindowsZone(const TIME_ZONE_INFORMATION* pZone, CStringEx& strKeyName);
  // The first table zone of that IANA name (ignoring case), loaded from the registry.
  static BOOL IanaToTimeZone(CStringEx strIana, TIME_ZONE_INFORMATION* pZone);
  // The "Std" name of the first table zone of that IANA name.
  static BOOL GetStdNameFromIana(CStringEx strIana, CStringEx& strStandardName);

  // --- The zone as XML (COM initialised by the caller; the node's thread) ---
  // Appends Bias, StandardName, StandardDate (Year ... Milliseconds), StandardBias, DaylightName,
  // DaylightDate and DaylightBias under the node.
  static BOOL TimeZone2XML(const TIME_ZONE_INFORMATION* pZone, IUnknown* pNode);
  // The reverse. A date without a Year child is read as one VariantTime number, in which the year
  // 2000 means a yearly rule.
  static BOOL XML2TimeZone(IUnknown* pNode, TIME_ZONE_INFORMATION* pZone);
};
