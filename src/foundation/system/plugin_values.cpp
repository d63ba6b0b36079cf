#include "foundation/system/plugin_values.h"

#include "foundation/system/registry.h"

namespace {
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";

BOOL GetText(const wchar_t* lpszName, CStringEx& strValue) {
  return GetRegString(HKEY_CURRENT_USER, kPluginsKey, lpszName, strValue, 0);
}
BOOL SetText(const wchar_t* lpszName, const CStringEx& strValue) {
  return SetRegString(HKEY_CURRENT_USER, kPluginsKey, lpszName, strValue, 0, REG_SZ);
}
BOOL GetNumber(const wchar_t* lpszName, DWORD* pdwValue) {
  return GetRegDWORD(HKEY_CURRENT_USER, kPluginsKey, lpszName, pdwValue, 0);
}
BOOL SetNumber(const wchar_t* lpszName, DWORD dwValue) {
  return SetRegDWORD(HKEY_CURRENT_USER, kPluginsKey, lpszName, dwValue, 0);
}
}  // namespace

BOOL GetMTAUploadInfo(CStringEx& strValue) { return GetText(L"MTAUploadInfo", strValue); }
BOOL SetMTAUploadInfo(const CStringEx& strValue) { return SetText(L"MTAUploadInfo", strValue); }
BOOL GetMTAUploadURL(CStringEx& strValue) { return GetText(L"MTAUploadURL", strValue); }
BOOL SetMTAUploadURL(const CStringEx& strValue) { return SetText(L"MTAUploadURL", strValue); }
BOOL GetTelemetryInfo(CStringEx& strValue) { return GetText(L"TelemetryInfo", strValue); }
BOOL SetTelemetryInfo(const CStringEx& strValue) { return SetText(L"TelemetryInfo", strValue); }
BOOL GetUserEmail(CStringEx& strValue) { return GetText(L"UserEmail", strValue); }
BOOL SetUserEmail(const CStringEx& strValue) { return SetText(L"UserEmail", strValue); }
BOOL GetUserID(DWORD* pdwValue) { return GetNumber(L"UserID", pdwValue); }
BOOL SetUserID(DWORD dwValue) { return SetNumber(L"UserID", dwValue); }
BOOL GetVirtualEnv(DWORD* pdwValue) { return GetNumber(L"VirtualEnv", pdwValue); }
BOOL SetVirtualEnv(DWORD dwValue) { return SetNumber(L"VirtualEnv", dwValue); }
