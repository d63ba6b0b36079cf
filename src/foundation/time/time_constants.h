// Numbers shared by the time operations.
#pragma once

namespace kx::time {

constexpr unsigned __int64 kUnixEpochFileTime = 116444736000000000ULL;  // 1970-01-01 as FILETIME
constexpr __int64 kSecondsFrom1601To1970 = 11644473600LL;
constexpr __int64 kFileTimeUnitsPerSecond = 10000000LL;
constexpr double kMinutesPerDay = 1440.0;

}  // namespace kx::time
