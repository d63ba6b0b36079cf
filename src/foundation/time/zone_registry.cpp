#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/system/registry.h"
#include "foundation/time/time_api.h"
#include "foundation/time/zone_keys.h"
#include "foundation/time/zone_name_field.h"

using namespace kx::time;

namespace {

// The "TZI" record and the records of "Dynamic DST": the biases and dates of a zone.
constexpr DWORD kZoneRecordSize = 44;
constexpr size_t kBiasAt = 0;
constexpr size_t kStandardBiasAt = 4;
constexpr size_t kDaylightBiasAt = 8;
constexpr size_t kStandardDateAt = 12;
constexpr size_t kDaylightDateAt = 28;
constexpr wchar_t kDynamicDstSubkey[] = L"\\Dynamic DST";

bool ReadZoneRecord(const CStringEx& keyPath, const wchar_t* valueName, TIME_ZONE_INFORMATION& zone) {
  if (GetRegValueSize(HKEY_LOCAL_MACHINE, keyPath, valueName) != static_cast<int>(kZoneRecordSize))
    return false;
  BYTE record[kZoneRecordSize] = {};
  if (!GetRegBinary(HKEY_LOCAL_MACHINE, keyPath, valueName, record, kZoneRecordSize)) return false;
  std::memcpy(&zone.Bias, record + kBiasAt, sizeof(zone.Bias));
  std::memcpy(&zone.StandardBias, record + kStandardBiasAt, sizeof(zone.StandardBias));
  std::memcpy(&zone.DaylightBias, record + kDaylightBiasAt, sizeof(zone.DaylightBias));
  std::memcpy(&zone.StandardDate, record + kStandardDateAt, sizeof(zone.StandardDate));
  std::memcpy(&zone.DaylightDate, record + kDaylightDateAt, sizeof(zone.DaylightDate));
  return true;
}

}  // namespace

namespace kx::time {

CStringEx ZoneKeyPath(const CStringEx& keyName) {
  CStringEx path = kTimeZonesKey;
  path += L"\\";
  path += keyName;
  return path;
}

}  // namespace kx::time

int CTimeApi::QueryDLTFROMSTD(const wchar_t* lpszStandardName, CStringEx& strDaylightName) {
  if (!lpszStandardName) {
    ::OutputDebugStringW(L"CTimeApi::QueryDLTFROMSTD: input para is NULL!\n");
    return -1;
  }
  std::vector<CStringEx> keys;
  EnumRegSubKeys(HKEY_LOCAL_MACHINE, kTimeZonesKey, keys, FALSE);
  if (keys.empty()) {
    ::OutputDebugStringW(L"CTimeApi::QueryDLTFROMSTD: EnumerateSubKeys FAILED!\n");
    return -1;
  }
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    const CStringEx path = ZoneKeyPath(*key);
    CStringEx standardName;
    if (!GetRegString(HKEY_LOCAL_MACHINE, path, L"Std", standardName)) continue;
    if (standardName.Compare(lpszStandardName) != 0) continue;
    CStringEx daylightName;
    GetRegString(HKEY_LOCAL_MACHINE, path, L"Dlt", daylightName);
    strDaylightName = daylightName;
    return 0;
  }
  return -1;
}

BOOL CTimeApi::LoadZoneFromRegistry(CStringEx strKeyName, TIME_ZONE_INFORMATION* pZone) {
  if (!pZone) return FALSE;
  *pZone = TIME_ZONE_INFORMATION{};
  const CStringEx path = ZoneKeyPath(strKeyName);
  CStringEx name;
  if (GetRegString(HKEY_LOCAL_MACHINE, path, L"Std", name)) SetZoneName(pZone->StandardName, name);
  if (GetRegString(HKEY_LOCAL_MACHINE, path, L"Dlt", name)) SetZoneName(pZone->DaylightName, name);
  return ReadZoneRecord(path, L"TZI", *pZone);
}

BOOL CTimeApi::LoadZoneFromRegistry(CStringEx strKeyName, TIME_ZONE_INFORMATION* pZone, int nYear) {
  if (!LoadZoneFromRegistry(strKeyName, pZone)) return FALSE;
  CStringEx dynamicPath = ZoneKeyPath(strKeyName);
  dynamicPath += kDynamicDstSubkey;
  TIME_ZONE_INFORMATION ofYear = *pZone;
  if (ReadZoneRecord(dynamicPath, std::to_wstring(nYear).c_str(), ofYear)) *pZone = ofYear;
  return TRUE;
}

void CTimeApi::GetZoneDisplayName(CStringEx strKeyName, CStringEx& strDisplay) {
  GetRegString(HKEY_LOCAL_MACHINE, ZoneKeyPath(strKeyName), L"Display", strDisplay);
}

void CTimeApi::LoadZoneNameMap(HKEY hRoot, ZoneNameMap& mapZones) {
  std::vector<CStringEx> keys;
  EnumRegSubKeys(hRoot, kTimeZonesKey, keys, FALSE);
  for (const CStringEx& key : keys) {
    CStringEx standardName;
    GetRegString(hRoot, ZoneKeyPath(key), L"Std", standardName);
    if (standardName.GetLength() > 0) mapZones.emplace(key, standardName);
  }
}
