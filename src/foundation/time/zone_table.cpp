#include <windows.h>

#include <array>
#include <string>

#include "foundation/system/registry.h"
#include "foundation/time/time_api.h"
#include "foundation/time/zone_keys.h"
#include "foundation/time/zone_name_field.h"

using namespace kx::time;

namespace {

struct ZoneName {
  const wchar_t* windows;  // the time-zone key name
  const wchar_t* iana;
};

// Searched from the top; the first row that matches wins, so the order is part of the table.
constexpr std::array<ZoneName, 101> kZoneTable{{
    {L"AUS Central Standard Time", L"Australia/Darwin"},
    {L"AUS Eastern Standard Time", L"Australia/Sydney"},
    {L"Afghanistan Standard Time", L"Asia/Kabul"},
    {L"Alaskan Standard Time", L"America/Anchorage"},
    {L"Arab Standard Time", L"Asia/Baghdad"},
    {L"Arabian Standard Time", L"Asia/Muscat"},
    {L"Arabic Standard Time", L"Asia/Baghdad"},
    {L"Argentina Standard Time", L"America/Buenos_Aires"},
    {L"Armenian Standard Time", L"Asia/Karachi"},
    {L"Atlantic Standard Time", L"America/Halifax"},
    {L"Azerbaijan Standard Time", L"Asia/Baku"},
    {L"Azores Standard Time", L"Atlantic/Azores"},
    {L"Bangladesh Standard Time", L"Asia/Almaty"},
    {L"Canada Central Standard Time", L"America/Regina"},
    {L"Cape Verde Standard Time", L"Atlantic/Cape_Verde"},
    {L"Caucasus Standard Time", L"Asia/Baku"},
    {L"Cen. Australia Standard Time", L"Australia/Adelaide"},
    {L"Central America Standard Time", L"America/Regina"},
    {L"Central Asia Standard Time", L"Asia/Almaty"},
    {L"Central Brazilian Standard Time", L"America/La_Paz"},
    {L"Central Europe Standard Time", L"Europe/Berlin"},
    {L"Central European Standard Time", L"Europe/Stockholm"},
    {L"Central Pacific Standard Time", L"Pacific/Guadalcanal"},
    {L"Central Standard Time", L"America/Chicago"},
    {L"Central Standard Time (Mexico)", L"America/Mexico_City"},
    {L"China Standard Time", L"Asia/Shanghai"},
    {L"Dateline Standard Time", L"Etc/GMT-12"},
    {L"E. Africa Standard Time", L"Africa/Nairobi"},
    {L"E. Australia Standard Time", L"Australia/Brisbane"},
    {L"E. Europe Standard Time", L"Europe/Athens"},
    {L"E. South America Standard Time", L"America/Sao_Paulo"},
    {L"Eastern Standard Time", L"America/New_York"},
    {L"Egypt Standard Time", L"Africa/Cairo"},
    {L"Ekaterinburg Standard Time", L"Asia/Yekaterinburg"},
    {L"FLE Standard Time", L"Europe/Helsinki"},
    {L"Fiji Standard Time", L"Pacific/Fiji"},
    {L"GMT Standard Time", L"Europe/London"},
    {L"Turkey Standard Time", L"Europe/Istanbul"},
    {L"GTB Standard Time", L"Europe/Istanbul"},
    {L"Georgian Standard Time", L"Asia/Muscat"},
    {L"Greenland Standard Time", L"America/Godthab"},
    {L"Greenwich Standard Time", L"Atlantic/Reykjavik"},
    {L"Hawaiian Standard Time", L"Pacific/Honolulu"},
    {L"India Standard Time", L"Asia/Calcutta"},
    {L"Iran Standard Time", L"Asia/Tehran"},
    {L"Israel Standard Time", L"Asia/Tel_Aviv"},
    {L"Jordan Standard Time", L"Asia/Amman"},
    {L"Kamchatka Standard Time", L"Pacific/Fiji"},
    {L"Korea Standard Time", L"Asia/Seoul"},
    {L"Mauritius Standard Time", L"Asia/Muscat"},
    {L"Mexico Standard Time", L"America/Mexico_City"},
    {L"Mexico Standard Time 2", L"America/Chihuahua"},
    {L"Mid-Atlantic Standard Time", L"Atlantic/South_Georgia"},
    {L"Middle East Standard Time", L"Asia/Baghdad"},
    {L"Montevideo Standard Time", L"America/Sao_Paulo"},
    {L"Morocco Standard Time", L"Africa/Casablanca"},
    {L"Mountain Standard Time", L"America/Denver"},
    {L"Mountain Standard Time (Mexico)", L"America/Chihuahua"},
    {L"Myanmar Standard Time", L"Asia/Rangoon"},
    {L"N. Central Asia Standard Time", L"Asia/Bangkok"},
    {L"Namibia Standard Time", L"Africa/Lagos"},
    {L"Nepal Standard Time", L"Asia/Katmandu"},
    {L"New Zealand Standard Time", L"Pacific/Auckland"},
    {L"Newfoundland Standard Time", L"America/St_Johns"},
    {L"North Asia East Standard Time", L"Asia/Seoul"},
    {L"North Asia Standard Time", L"Asia/Kuala_Lumpur"},
    {L"Pacific SA Standard Time", L"America/New_York"},
    {L"Pacific Standard Time", L"America/Los_Angeles"},
    {L"Pacific Standard Time (Mexico)", L"America/Tijuana"},
    {L"Pakistan Standard Time", L"Asia/Karachi"},
    {L"Paraguay Standard Time", L"America/La_Paz"},
    {L"Romance Standard Time", L"Europe/Paris"},
    {L"Russian Standard Time", L"Europe/Moscow"},
    {L"SA Eastern Standard Time", L"America/Halifax"},
    {L"SA Pacific Standard Time", L"America/Bogota"},
    {L"SA Western Standard Time", L"America/La_Paz"},
    {L"SE Asia Standard Time", L"Asia/Bangkok"},
    {L"Samoa Standard Time", L"Pacific/Samoa"},
    {L"Singapore Standard Time", L"Asia/Singapore"},
    {L"South Africa Standard Time", L"Africa/Johannesburg"},
    {L"Sri Lanka Standard Time", L"Asia/Colombo"},
    {L"Syria Standard Time", L"Asia/Baghdad"},
    {L"Taipei Standard Time", L"Asia/Taipei"},
    {L"Tasmania Standard Time", L"Australia/Hobart"},
    {L"Tokyo Standard Time", L"Asia/Tokyo"},
    {L"Tonga Standard Time", L"Pacific/Tongatapu"},
    {L"US Eastern Standard Time", L"America/Indianapolis"},
    {L"US Mountain Standard Time", L"America/Phoenix"},
    {L"UTC", L"Atlantic/Reykjavik"},
    {L"UTC+12", L"Pacific/Auckland"},
    {L"UTC-02", L"Atlantic/South_Georgia"},
    {L"UTC-11", L"Pacific/Samoa"},
    {L"Ulaanbaatar Standard Time", L"Asia/Kuala_Lumpur"},
    {L"Venezuela Standard Time", L"America/Caracas"},
    {L"Vladivostok Standard Time", L"Asia/Vladivostok"},
    {L"W. Australia Standard Time", L"Australia/Perth"},
    {L"W. Central Africa Standard Time", L"Africa/Lagos"},
    {L"W. Europe Standard Time", L"Europe/Berlin"},
    {L"West Asia Standard Time", L"Asia/Karachi"},
    {L"West Pacific Standard Time", L"Pacific/Guam"},
    {L"Yakutsk Standard Time", L"Asia/Yakutsk"},
}};

const ZoneName* RowOfWindowsZone(const CStringEx& name) {
  for (const ZoneName& row : kZoneTable) {
    if (name.CompareNoCase(row.windows) == 0) return &row;
  }
  return nullptr;
}

const ZoneName* RowOfIanaZone(const CStringEx& name) {
  for (const ZoneName& row : kZoneTable) {
    if (name.CompareNoCase(row.iana) == 0) return &row;
  }
  return nullptr;
}

}  // namespace

void CTimeApi::WindowsZoneToIana(const TIME_ZONE_INFORMATION* pZone, CStringEx& strIana) {
  if (!pZone) return;
  CStringEx name = ZoneNameText(pZone->StandardName);
  CStringEx keyName;
  // A standard name that no zone's "Std" matches may still be a key name itself.
  if (FindZoneKeyByStandardName(name, keyName)) name = keyName;
  if (const ZoneName* row = RowOfWindowsZone(name)) strIana = row->iana;
}

void CTimeApi::TimeZoneToWindowsZone(const TIME_ZONE_INFORMATION* pZone, CStringEx& strKeyName) {
  if (!pZone) return;
  CStringEx keyName;
  if (FindZoneKeyByStandardName(ZoneNameText(pZone->StandardName), keyName)) strKeyName = keyName;
}

BOOL CTimeApi::IanaToTimeZone(CStringEx strIana, TIME_ZONE_INFORMATION* pZone) {
  if (!pZone) return FALSE;
  const ZoneName* row = RowOfIanaZone(strIana);
  return row && LoadZoneFromRegistry(row->windows, pZone);
}

BOOL CTimeApi::GetStdNameFromIana(CStringEx strIana, CStringEx& strStandardName) {
  const ZoneName* row = RowOfIanaZone(strIana);
  return row && GetRegString(HKEY_LOCAL_MACHINE, ZoneKeyPath(row->windows), L"Std", strStandardName);
}
