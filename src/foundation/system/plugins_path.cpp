#include "foundation/system/install_info.h"
#include "foundation/system/path_api.h"
#include "foundation/system/registry.h"
#include "foundation/trace/trace.h"

namespace {
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kAppKey[] = L"SOFTWARE\\Tavro\\Morvane";
constexpr wchar_t kPathValue[] = L"Path";
}  // namespace

BOOL KXCommonClass::GetPluginsPath(wchar_t* lpszBuffer, int nUnits) {
  return GetRegStringBuf(HKEY_LOCAL_MACHINE, kPluginsKey, kPathValue, lpszBuffer, nUnits, KEY_WOW64_32KEY) ||
         GetRegStringBuf(HKEY_CURRENT_USER, kPluginsKey, kPathValue, lpszBuffer, nUnits, 0);
}

BOOL KXCommonClass::SetPluginsPath(const wchar_t* lpszPath) {
  if (!lpszPath) return FALSE;
  return SetRegString(HKEY_LOCAL_MACHINE, kPluginsKey, kPathValue, lpszPath, KEY_WOW64_32KEY, REG_SZ) ||
         SetRegString(HKEY_LOCAL_MACHINE, kPluginsKey, kPathValue, lpszPath, 0, REG_SZ);
}

CStringEx KXCommonClass::GetAppInstallPath() {
  CStringEx strPath;
  if (!GetRegString(HKEY_LOCAL_MACHINE, kAppKey, kPathValue, strPath, KEY_WOW64_32KEY)) {
    GetRegString(HKEY_CURRENT_USER, kAppKey, kPathValue, strPath, 0);
  }
  KX_TRACE_DETAIL("KXCommonClass::GetAppInstallPath", KX_NAMED("(LPCTSTR)strPath", strPath.GetString()));
  if (strPath.GetLength() == 0 || !CPathApi::IsDirectory(strPath.GetString())) return {};
  return strPath;
}
