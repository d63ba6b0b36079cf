#include "foundation/system/reg_key.h"

#include "foundation/system/user_context.h"

namespace kx::system {

kx::platform::CRegKeyHandle OpenRegKey(HKEY hRoot, const wchar_t* lpszSubKey, REGSAM samAccess) {
  HKEY hKey = nullptr;
  if (::RegOpenKeyExW(hRoot, lpszSubKey, 0, samAccess, &hKey) != ERROR_SUCCESS) return {};
  return kx::platform::CRegKeyHandle(hKey);
}

HKEY RedirectedRoot(HKEY hRoot) {
  if (hRoot != HKEY_CURRENT_USER || GetOSVersion() != kOsVistaOrLater) return hRoot;
  return GetUserRootKey();
}

}  // namespace kx::system
