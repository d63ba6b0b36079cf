// Versions of the system, the browser and the product, and the per-user values of the signed-in
// site.
#include "foundation/system/install_info.h"
#include "foundation/system/registry.h"
#include "foundation/telemetry/telemetry_helper.h"
#include "platform/module.h"

namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kBrowserKey[] = L"SOFTWARE\\Microsoft\\Internet Explorer";

std::wstring UserPluginText(const wchar_t* name) {
  CStringEx value;
  GetRegString(HKEY_CURRENT_USER, kPluginsKey, name, value);
  return value.GetString();
}

}  // namespace

std::wstring CKXTelemetryHelper::getIEVersion() {
  CStringEx version;
  GetRegString(HKEY_LOCAL_MACHINE, kBrowserKey, L"Version", version);
  return std::wstring(L"IE ") + version.GetString();
}

std::wstring CKXTelemetryHelper::getNotesVersion() { return UserPluginText(L"NotesVersion"); }

std::wstring CKXTelemetryHelper::getPageRelease() { return UserPluginText(L"PageRelease"); }

DWORD CKXTelemetryHelper::getUserID() {
  DWORD value = 0;
  if (!GetRegDWORD(HKEY_CURRENT_USER, kPluginsKey, L"UserID", &value)) return 0;
  return value;
}

std::wstring CKXTelemetryHelper::getOSVersion() {
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  ::GetVersionExW(&info);
  std::wstring text =
      L"Windows " + std::to_wstring(info.dwMajorVersion) + L"." + std::to_wstring(info.dwMinorVersion);
  if (isWow64()) text += L" WOW64";
  return text;
}

std::wstring CKXTelemetryHelper::getProductVersion() {
  CStringEx build;
  KXCommonClass::GetBuildNumber(build);
  std::wstring text = build.GetString();
  for (wchar_t& c : text) {
    if (c == L'-') c = L'.';
  }
  return text;
}

BOOL CKXTelemetryHelper::isWow64() {
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE process, PBOOL wow64);
  const auto isWow64Process =
      kx::platform::GetProc<IsWow64ProcessFn>(::GetModuleHandleW(L"kernel32"), "IsWow64Process");
  if (!isWow64Process) return FALSE;
  BOOL wow64 = FALSE;
  if (!isWow64Process(::GetCurrentProcess(), &wow64)) return FALSE;
  return wow64;
}
