#include "foundation/system/install_info.h"
#include "foundation/system/registry.h"
#include "foundation/trace/trace.h"

namespace {
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kBuildValue[] = L"BuildNumber";
}  // namespace

BOOL KXCommonClass::GetBuildNumber(CStringEx& strBuild) {
  if (GetVersionFromKXXml(strBuild) && strBuild.GetLength() > 0) return TRUE;
  if (GetRegString(HKEY_CURRENT_USER, kPluginsKey, kBuildValue, strBuild, 0) && strBuild.GetLength() > 0)
    return TRUE;
  if (GetRegString(HKEY_LOCAL_MACHINE, kPluginsKey, kBuildValue, strBuild, KEY_WOW64_32KEY) &&
      strBuild.GetLength() > 0) {
    return TRUE;
  }
  strBuild.Empty();
  return FALSE;
}

BOOL KXCommonClass::IsKXDebugMode() { return ::IsKXDebugMode(); }
