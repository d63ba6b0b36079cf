// FeatureConfigUtils: the per-user file "featureconfig.dat" in "<application data>\Tavro\Plugins",
// in which the suite's plug-in modules keep each meeting site's feature-configuration reply, so
// that every module and host process sees the toggles that any of them fetched last.
//
// The file is one data-protection blob for the current user (EncryptFunc's byte form with the
// file's own entropy text); unprotected it is the styled JSON text of an array of objects
// {"site", "timestamp", "value"} in ascending order of the site key, or null when no site is
// stored. It holds at most four sites. Every read and write of it happens under the named mutex
// "PluginFeatureConfigMutex", which all modules of the suite take; a save holds it from its read
// through its write, and replaces the file whole, so a failed or interrupted write leaves the
// former file.
//
// Static operations, callable from any thread; no cache of the content in memory: every call goes to
// the file. Only the file's path is remembered, for as long as the user's application-data folder
// setting stays the same; a read that finds no file takes no mutex. Except where noted, no
// exception leaves an operation.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "foundation/text/string_ex.h"

struct FeatureConfigEntry {
  std::string value;      // the site's feature-configuration XML, UTF-8
  int64_t timestamp = 0;  // UTC seconds since 1970-01-01 of the save
};

// By site key, in byte-wise order of the keys.
using FeatureConfigMap = std::map<std::string, FeatureConfigEntry>;

inline constexpr wchar_t kFeatureConfigMutexName[] = L"PluginFeatureConfigMutex";
inline constexpr wchar_t kFeatureConfigFileName[] = L"featureconfig.dat";
inline constexpr size_t kFeatureConfigMaxSites = 4;

class FeatureConfigUtils {
 public:
  FeatureConfigUtils() = delete;

  // Stores the text as the entry of the URL's site key with the current time. When the site is not
  // stored yet and four sites are, the one with the smallest key makes room. True when the file was
  // written; false, with the former file kept, for a NULL URL, a mutex not obtained or a failed
  // write.
  static bool SaveFeatureConfig(LPCWSTR lpszSiteUrl, const CStringEx& strValue);
  // The stored text of the URL's site key, or empty. A stored text never expires.
  static CStringEx LoadFeatureConfig(LPCWSTR lpszSiteUrl);

  // The unprotected text of the whole file; empty when it is missing, cannot be unprotected, or the
  // mutex was not obtained.
  static std::string LoadData();
  // Protects the text and replaces the file with it; nothing is written when the mutex was not
  // obtained or protection failed. Exceptions (out of memory) reach the caller.
  static void SaveData(const std::string& data);

  // The JSON document of the map ("null\n" for an empty map).
  static std::string Serialize(const FeatureConfigMap& map);
  // The map read from a document; what could be read of a document of another shape.
  static FeatureConfigMap UnSerialize(const std::string& json);

  // The server host of the site URL, lower-cased, in UTF-8; the site name does not count, so all
  // sites on one host share one entry.
  static std::string GetSiteKey(LPCWSTR lpszSiteUrl);
  // The file's full path, creating its two folders; empty when the application-data folder is
  // unknown.
  static std::wstring GetFilePath();
};
