#include "network/credentials/login_values.h"

#include <vector>

#include "foundation/system/registry.h"
#include "foundation/system/user_context.h"

namespace kx::network {

HKEY LoginValuesRoot() {
  // The same choice that the redirected readers make, so that writes and deletes meet them.
  return GetOSVersion() == kx::system::kOsVistaOrLater ? GetUserRootKey() : HKEY_CURRENT_USER;
}

bool ReadLoginText(const wchar_t* lpszSubKey, const wchar_t* lpszName, CStringEx& strOut) {
  strOut.Empty();
  const HKEY hRoot = LoginValuesRoot();
  // The string form first: it is the common one, and its read alone tells whether the value is one.
  if (GetRegString(hRoot, lpszSubKey, lpszName, strOut)) return strOut.GetLength() > 0;
  if (GetRegValueType(hRoot, lpszSubKey, lpszName) != REG_BINARY) return false;
  const int nBytes = GetRegValueSize(hRoot, lpszSubKey, lpszName);
  if (nBytes < static_cast<int>(sizeof(wchar_t))) return false;
  std::vector<wchar_t> units(static_cast<size_t>(nBytes) / sizeof(wchar_t) + 1, L'\0');
  // The buffer ends with a NUL that the read never reaches, so the text is always terminated.
  if (GetRegBinary(hRoot, lpszSubKey, lpszName, reinterpret_cast<BYTE*>(units.data()),
                   static_cast<DWORD>((units.size() - 1) * sizeof(wchar_t)))) {
    strOut = units.data();
  }
  return strOut.GetLength() > 0;
}

bool WriteLoginBinary(const wchar_t* lpszSubKey, const wchar_t* lpszName, const CStringEx& strText) {
  const HKEY hRoot = LoginValuesRoot();
  if (!IsRegKeyExist(hRoot, lpszSubKey)) return false;
  const DWORD cbData = static_cast<DWORD>(strText.GetLength()) * sizeof(wchar_t);
  return SetRegBinary(hRoot, lpszSubKey, lpszName, reinterpret_cast<const BYTE*>(strText.GetString()),
                      cbData) != FALSE;
}

bool WriteLoginString(const wchar_t* lpszSubKey, const wchar_t* lpszName, const CStringEx& strText) {
  return SetRegString(LoginValuesRoot(), lpszSubKey, lpszName, strText) != FALSE;
}

bool RemoveLoginValue(const wchar_t* lpszSubKey, const wchar_t* lpszName) {
  const HKEY hRoot = LoginValuesRoot();
  return DeleteRegValue(hRoot, lpszSubKey, lpszName) || GetRegValueType(hRoot, lpszSubKey, lpszName) == 0;
}

bool IsOAuthSupported() {
  DWORD dwSupport = 0;
  return GetRegDWORD(LoginValuesRoot(), kPluginsKey, L"SupportOAuth", &dwSupport) && dwSupport != 0;
}

}  // namespace kx::network
