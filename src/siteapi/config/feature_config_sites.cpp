// One site's entry of the file.
#include <ctime>

#include "foundation/crypto/encode_api.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "siteapi/config/feature_config_file.h"
#include "siteapi/config/feature_config_utils.h"
#include "siteapi/config/named_mutex_guard.h"

// Only the server part forms the key; strSiteName is dropped, so URLs that differ just in that
// part share one entry.
std::string FeatureConfigUtils::GetSiteKey(LPCWSTR lpszSiteUrl) {
  CStringEx strServer;
  CStringEx strSiteName;
  // A URL that does not split leaves the server as the parser found it, possibly empty.
  CEncodeApi::ParseSiteUrl(CStringEx(lpszSiteUrl), strServer, strSiteName);
  // Lower case makes "HOST" and "host" find the same entry, on saving as on loading.
  strServer.MakeLower();
  return WideToUtf8(strServer.GetString());
}

// An empty result can mean no entry, an unreadable file or an exception; the caller cannot tell
// these apart. LoadData does its own locking, so the parsing and the lookup here run without the
// mutex.
CStringEx FeatureConfigUtils::LoadFeatureConfig(LPCWSTR lpszSiteUrl) {
  KX_SCOPE("FeatureConfigUtils::LoadFeatureConfig");
  CStringEx result;
  try {
    const std::string key = GetSiteKey(lpszSiteUrl);
    const FeatureConfigMap map = UnSerialize(LoadData());
    if (const auto found = map.find(key); found != map.end()) {
      result = Utf8ToWide(found->second.value).c_str();
    }
  } catch (...) {
    KX_TRACE_ERROR("FeatureConfigUtils::LoadFeatureConfig", KX_NAMED(nullptr, "Meet exception"));
    result.Empty();
  }
  return result;
}

bool FeatureConfigUtils::SaveFeatureConfig(LPCWSTR lpszSiteUrl, const CStringEx& strValue) {
  if (!lpszSiteUrl) return false;
  KX_SCOPE("FeatureConfigUtils::SaveFeatureConfig", KX_VAR(lpszSiteUrl),
           KX_NAMED("value.GetLength()", strValue.GetLength()));
  try {
    // Key and value are prepared before the mutex is taken, so other processes do not wait for the
    // conversions.
    const std::string key = GetSiteKey(lpszSiteUrl);
    std::string value = WideToUtf8(strValue.GetString());

    // One hold from the read through the write, so that a save of another process is not lost.
    NamedMutexGuard guard(kFeatureConfigMutexName);
    NamedMutexScopedLock lock(&guard);
    if (!lock.locked()) {
      KX_TRACE_ERROR("FeatureConfigUtils::SaveFeatureConfig", KX_NAMED(nullptr, "Wait Mutex failed"));
      return false;
    }
    // The Locked variant is used because the mutex is already held here; it takes none itself.
    FeatureConfigMap map = UnSerialize(kx::siteapi::ReadFeatureConfigFileLocked());
    // Only a new key needs room; replacing an entry evicts nothing. Entries go from the front of
    // the map, whatever their timestamp, until one place is free: a file holding two more than the
    // limit loses three, and the insertion then brings it exactly to the limit.
    if (!map.contains(key)) {
      while (map.size() >= kFeatureConfigMaxSites) map.erase(map.begin());
    }
    map[key] = FeatureConfigEntry{std::move(value), static_cast<int64_t>(std::time(nullptr))};
    const std::string document = Serialize(map);
    // An empty document counts as a failed serialisation; returning here keeps the former file.
    if (document.empty()) return false;
    if (!kx::siteapi::WriteFeatureConfigFileLocked(document)) {
      KX_TRACE_ERROR("FeatureConfigUtils::SaveFeatureConfig", KX_NAMED(nullptr, "Write file failed"));
      return false;
    }
    return true;
  } catch (...) {
    KX_TRACE_ERROR("FeatureConfigUtils::SaveFeatureConfig", KX_NAMED(nullptr, "Meet exception"));
  }
  return false;
}
