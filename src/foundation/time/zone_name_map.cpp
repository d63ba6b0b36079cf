#include <windows.h>

#include <mutex>

#include "foundation/time/time_api.h"
#include "foundation/time/zone_keys.h"

namespace kx::time {
namespace {

// Filled on the first use that finds it empty and never refreshed. The blocking HTTP request
// objects reach it from their worker threads, so every use holds the lock.
struct CZoneNameMap {
  std::mutex lock;
  CTimeApi::ZoneNameMap zones;
};

CZoneNameMap& ZoneNames() {
  static CZoneNameMap map;
  return map;
}

}  // namespace

bool FindZoneKeyByStandardName(const wchar_t* standardName, CStringEx& keyName) {
  CZoneNameMap& map = ZoneNames();
  std::lock_guard<std::mutex> lock(map.lock);
  if (map.zones.empty()) CTimeApi::LoadZoneNameMap(HKEY_LOCAL_MACHINE, map.zones);
  for (const auto& [key, name] : map.zones) {
    if (name.CompareNoCase(standardName) == 0) {
      keyName = key;
      return true;
    }
  }
  return false;
}

}  // namespace kx::time
