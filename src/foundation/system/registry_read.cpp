// The redirected readers.
#include <climits>
#include <cstring>
#include <string>

#include "foundation/system/reg_key.h"
#include "foundation/system/registry.h"

namespace {

using kx::system::OpenRegKey;
using kx::system::RedirectedRoot;

// Reads into pData (may be NULL to learn type and size); *pcbData is the capacity in, the size out.
LSTATUS QueryValue(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, REGSAM samExtra,
                   DWORD* pdwType, void* pData, DWORD* pcbData) {
  auto key = OpenRegKey(RedirectedRoot(hRoot), lpszSubKey, KEY_READ | samExtra);
  if (!key) return ERROR_FILE_NOT_FOUND;
  return ::RegQueryValueExW(key.Get(), lpszName, nullptr, pdwType, static_cast<BYTE*>(pData), pcbData);
}

bool ValidNames(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName) {
  return hRoot && lpszSubKey && lpszName;
}

}  // namespace

DWORD GetRegValueType(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, REGSAM samExtra) {
  if (!ValidNames(hRoot, lpszSubKey, lpszName)) return 0;
  DWORD dwType = 0;
  if (QueryValue(hRoot, lpszSubKey, lpszName, samExtra, &dwType, nullptr, nullptr) != ERROR_SUCCESS) return 0;
  return dwType;
}

int GetRegValueSize(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, REGSAM samExtra) {
  if (!ValidNames(hRoot, lpszSubKey, lpszName)) return -1;
  DWORD cbData = 0;
  if (QueryValue(hRoot, lpszSubKey, lpszName, samExtra, nullptr, nullptr, &cbData) != ERROR_SUCCESS)
    return -1;
  return cbData > INT_MAX ? -1 : static_cast<int>(cbData);
}

BOOL GetRegDWORD(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, DWORD* pdwValue,
                 REGSAM samExtra) {
  if (!ValidNames(hRoot, lpszSubKey, lpszName)) return FALSE;
  DWORD dwValue = 0;
  DWORD dwType = 0;
  DWORD cbData = sizeof(dwValue);
  bool ok = QueryValue(hRoot, lpszSubKey, lpszName, samExtra, &dwType, &dwValue, &cbData) == ERROR_SUCCESS &&
            dwType == REG_DWORD;
  if (pdwValue) *pdwValue = ok ? dwValue : 0;
  return ok;
}

BOOL GetRegStringBuf(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, wchar_t* lpszBuffer,
                     int nUnits, REGSAM samExtra) {
  if (!ValidNames(hRoot, lpszSubKey, lpszName) || !lpszBuffer || nUnits <= 0) return FALSE;
  const DWORD cbBuffer = static_cast<DWORD>(nUnits) * sizeof(wchar_t);
  std::memset(lpszBuffer, 0, cbBuffer);
  DWORD dwType = 0;
  DWORD cbData = cbBuffer;
  bool ok =
      QueryValue(hRoot, lpszSubKey, lpszName, samExtra, &dwType, lpszBuffer, &cbData) == ERROR_SUCCESS &&
      dwType == REG_SZ;
  // Stored data need not end with a terminator. When it fills the whole buffer without one, the
  // text does not fit, and a cut text would pass for the value.
  if (ok) {
    const DWORD dwUnitsRead = (cbData + sizeof(wchar_t) - 1) / sizeof(wchar_t);
    ok = dwUnitsRead < static_cast<DWORD>(nUnits) || lpszBuffer[nUnits - 1] == L'\0';
  }
  if (!ok) std::memset(lpszBuffer, 0, cbBuffer);
  return ok;
}

BOOL GetRegString(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, CStringEx& strValue,
                  REGSAM samExtra) {
  strValue.Empty();
  // The value may grow between measuring and reading; measure again a few times.
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int cbSize = GetRegValueSize(hRoot, lpszSubKey, lpszName, samExtra);
    if (cbSize < 0) return FALSE;
    std::wstring buffer(static_cast<size_t>(cbSize) / sizeof(wchar_t) + 1, L'\0');
    if (GetRegStringBuf(hRoot, lpszSubKey, lpszName, buffer.data(), static_cast<int>(buffer.size()),
                        samExtra)) {
      strValue = buffer.c_str();
      return TRUE;
    }
    if (GetRegValueType(hRoot, lpszSubKey, lpszName, samExtra) != REG_SZ) return FALSE;
    if (GetRegValueSize(hRoot, lpszSubKey, lpszName, samExtra) == cbSize) return FALSE;
  }
  return FALSE;
}

BOOL GetRegBinary(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, BYTE* pData, DWORD dwSize,
                  REGSAM samExtra) {
  if (!ValidNames(hRoot, lpszSubKey, lpszName) || !pData) return FALSE;
  std::memset(pData, 0, dwSize);
  DWORD dwType = 0;
  DWORD cbData = dwSize;
  bool ok = QueryValue(hRoot, lpszSubKey, lpszName, samExtra, &dwType, pData, &cbData) == ERROR_SUCCESS &&
            dwType == REG_BINARY;
  if (!ok) std::memset(pData, 0, dwSize);
  return ok;
}
