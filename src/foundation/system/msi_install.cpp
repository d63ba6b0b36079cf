#include "foundation/system/registry.h"
#include "foundation/system/user_context.h"

namespace {
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr DWORD kMsiPerMachine = 1;
constexpr DWORD kMsiPerUser = 2;
}  // namespace

BOOL IsMsiInstall() {
  DWORD dwType = 0;
  if (!GetRegDWORD(HKEY_LOCAL_MACHINE, kPluginsKey, L"msitype", &dwType, KEY_WOW64_32KEY) &&
      !GetRegDWORD(HKEY_CURRENT_USER, kPluginsKey, L"msitype", &dwType, 0)) {
    return FALSE;
  }
  return dwType == kMsiPerMachine || dwType == kMsiPerUser;
}
