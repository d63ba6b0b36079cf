// IsVistaOrLater and GetDefaultBrowserPath: the http handler's executable from the registry.
#include <algorithm>
#include <cwctype>
#include <string>

#include "foundation/system/registry.h"
#include "network/browser/browser_launch.h"

namespace {

constexpr wchar_t kUserChoiceKey[] =
    L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
constexpr wchar_t kHttpCommandKey[] = L"http\\shell\\open\\command";
constexpr wchar_t kCommandSubKey[] = L"\\shell\\open\\command";
constexpr wchar_t kExe[] = L".exe";
constexpr size_t kExeLength = 4;
// The registry texts are read into buffers of 260 characters (520 bytes).
constexpr int kRegTextUnits = 260;
constexpr DWORD kVistaMajorVersion = 6;

// The command key of the user's choice of http handler; empty when there is none or its program
// has no command key.
std::wstring UserChoiceCommandKey() {
  wchar_t progId[kRegTextUnits] = {};
  if (!GetRegStringBuf(HKEY_CURRENT_USER, kUserChoiceKey, L"Progid", progId, kRegTextUnits) || !*progId)
    return {};
  std::wstring key = std::wstring(progId) + kCommandSubKey;
  ::OutputDebugStringW(key.c_str());
  return IsRegKeyExist(HKEY_CLASSES_ROOT, key.c_str()) ? key : std::wstring();
}

}  // namespace

BOOL IsVistaOrLater() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!::GetVersionExW(&info)) return FALSE;
  return info.dwMajorVersion >= kVistaMajorVersion && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

BOOL GetDefaultBrowserPath(wchar_t* out, WORD capacity) {
  // Room for ".exe" and the terminator.
  if (!out || capacity < kExeLength + 1) return FALSE;
  std::wstring commandKey;
  if (IsVistaOrLater()) {
    ::OutputDebugStringW(L"------this is Vista and try to get default choice");
    commandKey = UserChoiceCommandKey();
  }
  if (commandKey.empty()) {
    ::OutputDebugStringW(L"------this is XP or Vista could not get default choice");
    if (!IsRegKeyExist(HKEY_CLASSES_ROOT, kHttpCommandKey)) return FALSE;
    commandKey = kHttpCommandKey;
  }
  wchar_t command[kRegTextUnits] = {};
  if (!GetRegStringBuf(HKEY_CLASSES_ROOT, commandKey.c_str(), L"", command, kRegTextUnits)) return FALSE;
  std::wstring text(command);
  for (wchar_t& ch : text) ch = static_cast<wchar_t>(std::towlower(ch));
  const size_t start = text.find_first_not_of(L'"');
  if (start == std::wstring::npos) return FALSE;
  const size_t exe = text.find(kExe, start);
  if (exe == std::wstring::npos) return FALSE;
  const std::wstring path =
      text.substr(start, std::min<size_t>(exe - start, capacity - kExeLength - 1)) + kExe;
  path.copy(out, path.size());
  out[path.size()] = L'\0';
  return TRUE;
}
