// The machine's time-zone keys, as the time operations read them.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

namespace kx::time {

constexpr wchar_t kTimeZonesKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones";

// kTimeZonesKey\keyName.
CStringEx ZoneKeyPath(const CStringEx& keyName);

// The key name of the zone whose "Std" name equals standardName ignoring case, from the
// process-wide zone-name map (filled on first use). Any thread.
bool FindZoneKeyByStandardName(const wchar_t* standardName, CStringEx& keyName);

}  // namespace kx::time
