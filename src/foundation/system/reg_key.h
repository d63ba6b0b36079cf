// Internal to the registry functions: opening keys and choosing the redirected root.
#pragma once

#include <windows.h>

#include "platform/unique_resource.h"

namespace kx::system {

// The key opened with the access given; an empty owner when it does not open.
kx::platform::CRegKeyHandle OpenRegKey(HKEY hRoot, const wchar_t* lpszSubKey, REGSAM samAccess);

// HKEY_CURRENT_USER replaced by GetUserRootKey() on Windows Vista or later; any other root as given.
HKEY RedirectedRoot(HKEY hRoot);

}  // namespace kx::system
