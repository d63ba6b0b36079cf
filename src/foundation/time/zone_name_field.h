// The two 32-character name fields of TIME_ZONE_INFORMATION, which need not end in NUL.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "foundation/text/string_ex.h"

namespace kx::time {

constexpr size_t kZoneNameUnits = 32;

inline CStringEx ZoneNameText(const WCHAR (&field)[kZoneNameUnits]) {
  return std::wstring(field, wcsnlen(field, kZoneNameUnits)).c_str();
}

// Keeps at most 31 characters, so that the field always ends in NUL.
inline void SetZoneName(WCHAR (&field)[kZoneNameUnits], const CStringEx& name) {
  std::memset(field, 0, sizeof(field));
  const size_t length = std::min(static_cast<size_t>(name.GetLength()), kZoneNameUnits - 1);
  std::memcpy(field, name.GetString(), length * sizeof(WCHAR));
}

}  // namespace kx::time
