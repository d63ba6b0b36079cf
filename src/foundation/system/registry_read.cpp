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

// Units of the first read of a whole string: most values fit, and then one read is enough. The
// protected ticket alone takes more than 2 KB, and a read that does not fit costs two more round
// trips to the registry.
constexpr size_t kFirstReadUnits = 4096;

// A REG_SZ value of an open key into a buffer of nUnits characters, with the checks that
// GetRegStringBuf promises; the buffer is all zeros unless the result is ERROR_SUCCESS. When the
// text and its terminator do not fit, ERROR_MORE_DATA with the bytes needed in *pcbNeeded.
LSTATUS ReadStringOfKey(HKEY hKey, const wchar_t* lpszName, wchar_t* lpszBuffer, int nUnits,
                        DWORD* pcbNeeded = nullptr) {
  const DWORD cbBuffer = static_cast<DWORD>(nUnits) * sizeof(wchar_t);
  std::memset(lpszBuffer, 0, cbBuffer);
  DWORD dwType = 0;
  DWORD cbData = cbBuffer;
  LSTATUS status =
      ::RegQueryValueExW(hKey, lpszName, nullptr, &dwType, reinterpret_cast<BYTE*>(lpszBuffer), &cbData);
  if ((status == ERROR_SUCCESS || status == ERROR_MORE_DATA) && dwType != REG_SZ)
    status = ERROR_INVALID_DATATYPE;
  // Stored data need not end with a terminator. When it fills the whole buffer without one, the
  // text does not fit, and a cut text would pass for the value.
  if (status == ERROR_SUCCESS) {
    const DWORD dwUnitsRead = (cbData + sizeof(wchar_t) - 1) / sizeof(wchar_t);
    if (dwUnitsRead >= static_cast<DWORD>(nUnits) && lpszBuffer[nUnits - 1] != L'\0') {
      status = ERROR_MORE_DATA;
      cbData += sizeof(wchar_t);
    }
  }
  if (status == ERROR_MORE_DATA && pcbNeeded) *pcbNeeded = cbData;
  if (status != ERROR_SUCCESS) std::memset(lpszBuffer, 0, cbBuffer);
  return status;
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
  auto key = OpenRegKey(RedirectedRoot(hRoot), lpszSubKey, KEY_READ | samExtra);
  if (!key) {
    std::memset(lpszBuffer, 0, static_cast<size_t>(nUnits) * sizeof(wchar_t));
    return FALSE;
  }
  return ReadStringOfKey(key.Get(), lpszName, lpszBuffer, nUnits) == ERROR_SUCCESS;
}

BOOL GetRegString(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, CStringEx& strValue,
                  REGSAM samExtra) {
  strValue.Empty();
  if (!ValidNames(hRoot, lpszSubKey, lpszName)) return FALSE;
  // One key for all reads: each open costs a round trip to the registry.
  auto key = OpenRegKey(RedirectedRoot(hRoot), lpszSubKey, KEY_READ | samExtra);
  if (!key) return FALSE;
  std::wstring buffer(kFirstReadUnits, L'\0');
  // The value may grow between a read that was too small and the next; try a few times.
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    DWORD cbNeeded = 0;
    const LSTATUS status =
        ReadStringOfKey(key.Get(), lpszName, buffer.data(), static_cast<int>(buffer.size()), &cbNeeded);
    if (status == ERROR_SUCCESS) {
      strValue = buffer.c_str();
      return TRUE;
    }
    if (status != ERROR_MORE_DATA || cbNeeded > INT_MAX) return FALSE;
    buffer.assign(cbNeeded / sizeof(wchar_t) + 1, L'\0');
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
