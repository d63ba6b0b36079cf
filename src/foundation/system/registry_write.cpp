// The redirected writers.
#include <cwchar>

#include "foundation/system/reg_key.h"
#include "foundation/system/registry.h"

namespace {

using kx::platform::CRegKeyHandle;
using kx::system::OpenRegKey;
using kx::system::RedirectedRoot;

// The key for writing; created (with samCreateExtra) when it does not open.
CRegKeyHandle OpenOrCreate(HKEY hRoot, const wchar_t* lpszSubKey, REGSAM samExtra, REGSAM samCreateExtra) {
  if (auto key = OpenRegKey(hRoot, lpszSubKey, KEY_WRITE | samExtra)) return key;
  return CRegKeyHandle(CreateRegKey(hRoot, lpszSubKey, samCreateExtra));
}

BOOL WriteValue(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, DWORD dwType,
                const void* pData, DWORD cbData, REGSAM samExtra, REGSAM samCreateExtra) {
  if (!hRoot || !lpszSubKey || !lpszName || !pData) return FALSE;
  auto key = OpenOrCreate(RedirectedRoot(hRoot), lpszSubKey, samExtra, samCreateExtra);
  if (!key) return FALSE;
  return ::RegSetValueExW(key.Get(), lpszName, 0, dwType, static_cast<const BYTE*>(pData), cbData) ==
         ERROR_SUCCESS;
}

}  // namespace

BOOL SetRegString(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, const wchar_t* lpszValue,
                  REGSAM samExtra, DWORD dwType) {
  if (!lpszValue) return FALSE;
  const DWORD cbData = static_cast<DWORD>((std::wcslen(lpszValue) + 1) * sizeof(wchar_t));
  return WriteValue(hRoot, lpszSubKey, lpszName, dwType, lpszValue, cbData, samExtra, samExtra);
}

BOOL SetRegString(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, const CStringEx& strValue,
                  REGSAM samExtra, DWORD dwType) {
  return SetRegString(hRoot, lpszSubKey, lpszName, strValue.GetString(), samExtra, dwType);
}

BOOL SetRegDWORD(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, DWORD dwValue,
                 REGSAM samExtra) {
  return WriteValue(hRoot, lpszSubKey, lpszName, REG_DWORD, &dwValue, sizeof(dwValue), samExtra, samExtra);
}

BOOL SetRegBinary(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, const BYTE* pData,
                  DWORD dwSize, REGSAM samExtra) {
  return WriteValue(hRoot, lpszSubKey, lpszName, REG_BINARY, pData, dwSize, samExtra, 0);
}
