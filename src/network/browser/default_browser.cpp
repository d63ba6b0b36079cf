// CProxyInfo: the default browser and file versions.
#include <vector>

#include "foundation/system/registry.h"
#include "foundation/system/user_context.h"
#include "foundation/trace/trace.h"
#include "network/browser/proxy_info.h"

namespace {

using namespace kx::network;

constexpr wchar_t kUserChoiceKey[] =
    L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
constexpr wchar_t kHttpCommandKey[] = L"http\\shell\\open\\command";
constexpr wchar_t kCommandSubKey[] = L"shell\\open\\command";
constexpr int kExeLength = 4;
constexpr DWORD kLongPathUnits = MAX_PATH;

struct KnownBrowser {
  const wchar_t* executable;
  int code;
};
constexpr KnownBrowser kKnownBrowsers[] = {
    {L"iexplore.exe", kBrowserInternetExplorer},
    {L"firefox.exe", kBrowserFirefox},
    {L"chrome.exe", kBrowserChrome},
    {L"safari.exe", kBrowserSafari},
};

// The command key of the user's choice of http handler; empty when there is none, or its program
// has no command key.
CStringEx UserChoiceCommandKey() {
  KX_TRACE_DETAIL("CProxyInfo::GetDefaultBrowser--this is Vista and try to get default choice");
  CStringEx progId;
  if (!GetRegString(HKEY_CURRENT_USER, kUserChoiceKey, L"Progid", progId) || progId.GetLength() == 0)
    return {};
  CStringEx key = progId;
  CStringEx::PathAppend(key, kCommandSubKey);
  KX_TRACE_DETAIL("CProxyInfo::GetDefaultBrowser", KX_NAMED("key", key.GetString()));
  return IsRegKeyExist(HKEY_CLASSES_ROOT, key) ? key : CStringEx();
}

// The long form of a path, lower-case; empty when the system cannot give it.
CStringEx LongPathLower(const CStringEx& path) {
  wchar_t longPath[kLongPathUnits] = {};
  const DWORD units = ::GetLongPathNameW(path, longPath, kLongPathUnits);
  CStringEx result;
  if (units > 0 && units < kLongPathUnits) result = longPath;
  result.MakeLower();
  return result;
}

}  // namespace

BOOL CProxyInfo::GetDefaultBrowser() {
  KX_SCOPE("CProxyInfo::GetDefaultBrowser().");
  CStringEx commandKey;
  if (GetOSVersion() == kx::system::kOsVistaOrLater) commandKey = UserChoiceCommandKey();
  if (commandKey.GetLength() == 0) {
    if (!IsRegKeyExist(HKEY_CLASSES_ROOT, kHttpCommandKey)) {
      KX_TRACE_DETAIL("CProxyInfo::GetDefaultBrowser: can not found the default browser reg key!\n");
      return FALSE;
    }
    commandKey = kHttpCommandKey;
  }
  CStringEx command;
  GetRegString(HKEY_CLASSES_ROOT, commandKey, L"", command);
  if (command.GetLength() == 0) {
    KX_TRACE_DETAIL("CProxyInfo::GetDefaultBrowser: Default browser is empty!\n");
    return FALSE;
  }
  command.TrimLeft(L' ');
  command.TrimLeft(L'"');
  command.TrimRight(L' ');
  command.TrimRight(L'"');
  command.MakeLower();
  const int exe = command.ReverseFind(L".exe");
  if (exe < 0) {
    KX_TRACE_DETAIL("CProxyInfo::GetDefaultBrowser: can not found .exe returned!\n");
    return FALSE;
  }
  CStringEx path = command.Left(exe + kExeLength);
  path.TrimLeft(L'"');
  path = LongPathLower(path);

  BOOL bKnown = FALSE;
  for (const KnownBrowser& browser : kKnownBrowsers) {
    if (path.Find(browser.executable) >= 0) {
      m_nBrowserType = browser.code;
      bKnown = TRUE;
      break;
    }
  }
  m_strBrowserVersion.Empty();
  if (bKnown) {
    GetFileVersionString(path, m_strBrowserVersion);
    m_strBrowserPath = path;
  }
  KX_TRACE_INFO("CProxyInfo::GetDefaultBrowser",
                KX_NAMED("m_strBrowserPath.c_str()", m_strBrowserPath.GetString()),
                KX_NAMED("m_strBrowserVersion.c_str()", m_strBrowserVersion.GetString()));
  return bKnown;
}

BOOL CProxyInfo::GetDefaultBrowser(int& nType, CStringEx& strPath, CStringEx& strVersion) {
  if (!GetDefaultBrowser()) return FALSE;
  nType = m_nBrowserType;
  strPath = m_strBrowserPath;
  strVersion = m_strBrowserVersion;
  return TRUE;
}

BOOL CProxyInfo::GetFileVersionString(const wchar_t* lpszPath, CStringEx& strVersion) {
  if (!lpszPath) {
    KX_TRACE_DETAIL("CProxyInfo::GetFileVersionString: input para is NULL!\n");
    return FALSE;
  }
  DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(lpszPath, &handle);
  if (size == 0) return FALSE;
  std::vector<BYTE> block(size);
  if (!::GetFileVersionInfoW(lpszPath, 0, size, block.data())) return FALSE;
  void* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(block.data(), L"\\", &value, &length) || !value || length < sizeof(VS_FIXEDFILEINFO))
    return FALSE;
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
  CStringEx text;
  text.Format(L"%u.%u.%u.%u", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
              HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
  if (text.GetLength() == 0) return FALSE;
  strVersion = text;
  return TRUE;
}
