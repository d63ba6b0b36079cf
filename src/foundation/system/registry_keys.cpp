// The registry functions that work on keys and names; none of them is redirected.
#include "foundation/system/reg_key.h"
#include "foundation/system/registry.h"

namespace {

using kx::system::OpenRegKey;

// Key names are at most 255 characters; value names at most 16383.
constexpr DWORD kMaxSubKeyNameUnits = 2048;
constexpr DWORD kMaxValueNameUnits = 16384;
constexpr REGSAM kViewFlags = KEY_WOW64_32KEY | KEY_WOW64_64KEY;

template <class EnumFunction>
BOOL EnumNames(HKEY hRoot, const wchar_t* lpszSubKey, REGSAM samAccess, DWORD dwMaxUnits,
               std::vector<CStringEx>& vecNames, EnumFunction enumerate) {
  if (!hRoot || !lpszSubKey) return FALSE;
  auto key = OpenRegKey(hRoot, lpszSubKey, samAccess);
  if (!key) return FALSE;
  std::vector<wchar_t> name(dwMaxUnits + 1);
  for (DWORD dwIndex = 0;; ++dwIndex) {
    DWORD dwUnits = static_cast<DWORD>(name.size());
    LSTATUS status = enumerate(key.Get(), dwIndex, name.data(), &dwUnits);
    if (status == ERROR_NO_MORE_ITEMS) return TRUE;
    if (status != ERROR_SUCCESS) return FALSE;
    vecNames.emplace_back(name.data());
  }
}

}  // namespace

HKEY CreateRegKey(HKEY hRoot, const wchar_t* lpszSubKey, REGSAM samExtra) {
  if (!hRoot || !lpszSubKey) return nullptr;
  HKEY hKey = nullptr;
  if (::RegCreateKeyExW(hRoot, lpszSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | samExtra,
                        nullptr, &hKey, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return hKey;
}

BOOL IsRegKeyExist(HKEY hRoot, const wchar_t* lpszSubKey, REGSAM samExtra) {
  if (!hRoot || !lpszSubKey) return FALSE;
  return OpenRegKey(hRoot, lpszSubKey, KEY_QUERY_VALUE | samExtra) ? TRUE : FALSE;
}

BOOL DeleteRegValue(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, REGSAM samExtra) {
  if (!hRoot || !lpszSubKey || !lpszName) return FALSE;
  auto key = OpenRegKey(hRoot, lpszSubKey, KEY_READ | KEY_WRITE | samExtra);
  if (!key) return FALSE;
  return ::RegDeleteValueW(key.Get(), lpszName) == ERROR_SUCCESS;
}

BOOL DeleteRegTree(HKEY hRoot, const wchar_t* lpszSubKey, REGSAM samExtra) {
  if (!hRoot || !lpszSubKey) return FALSE;
  {
    auto key = OpenRegKey(hRoot, lpszSubKey, KEY_READ | KEY_WRITE | samExtra);
    if (!key) return FALSE;
    std::vector<wchar_t> name(kMaxSubKeyNameUnits + 1);
    for (;;) {
      DWORD dwUnits = static_cast<DWORD>(name.size());
      LSTATUS status =
          ::RegEnumKeyExW(key.Get(), 0, name.data(), &dwUnits, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) break;
      if (status != ERROR_SUCCESS) return FALSE;
      // The subkey is reached through its parent's handle, which already fixes the view.
      if (!DeleteRegTree(key.Get(), name.data(), 0)) return FALSE;
    }
  }
  return ::RegDeleteKeyExW(hRoot, lpszSubKey, samExtra & kViewFlags, 0) == ERROR_SUCCESS;
}

BOOL EnumRegSubKeys(HKEY hRoot, const wchar_t* lpszSubKey, std::vector<CStringEx>& vecNames, BOOL bView64) {
  return EnumNames(hRoot, lpszSubKey, KEY_READ | (bView64 ? KEY_WOW64_64KEY : 0), kMaxSubKeyNameUnits,
                   vecNames, [](HKEY hKey, DWORD dwIndex, wchar_t* lpszName, DWORD* pdwUnits) {
                     return ::RegEnumKeyExW(hKey, dwIndex, lpszName, pdwUnits, nullptr, nullptr, nullptr,
                                            nullptr);
                   });
}

BOOL EnumRegValues(HKEY hRoot, const wchar_t* lpszSubKey, std::vector<CStringEx>& vecNames, REGSAM samExtra) {
  return EnumNames(hRoot, lpszSubKey, KEY_READ | samExtra, kMaxValueNameUnits, vecNames,
                   [](HKEY hKey, DWORD dwIndex, wchar_t* lpszName, DWORD* pdwUnits) {
                     return ::RegEnumValueW(hKey, dwIndex, lpszName, pdwUnits, nullptr, nullptr, nullptr,
                                            nullptr);
                   });
}
