#include "signin/dialogs/browser_control/browser_emulation.h"

#include <array>
#include <utility>
#include <vector>

#include "foundation/system/reg_key.h"
#include "foundation/system/registry.h"
#include "foundation/trace/trace.h"
#include "platform/module.h"
#include "platform/unique_resource.h"

namespace kx::signin {
namespace {

constexpr DWORD kMitigationOn = 1;
constexpr wchar_t kExcludedHost[] = L"OUTLOOK.EXE";
constexpr wchar_t kBrowserControlFile[] = L"ieframe.dll";

constexpr std::array<std::pair<WORD, DWORD>, 4> kEmulationModes{
    {{8, 8888}, {9, 9999}, {10, 10001}, {11, 11001}}};

}  // namespace

std::optional<DWORD> BrowserEmulationMode(WORD wMajorVersion) {
  for (const auto& [major, mode] : kEmulationModes) {
    if (major == wMajorVersion) return mode;
  }
  return std::nullopt;
}

std::optional<WORD> BrowserControlMajorVersion() {
  DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(kBrowserControlFile, &handle);
  if (size == 0) return std::nullopt;
  std::vector<BYTE> block(size);
  if (!::GetFileVersionInfoW(kBrowserControlFile, 0, size, block.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  if (!::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize) || info == nullptr ||
      infoSize < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  return HIWORD(info->dwFileVersionMS);
}

std::wstring HostProgramFileName() {
  const std::wstring path = kx::platform::ModuleFilePath(nullptr);
  std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);  // npos + 1 is 0: the whole text
  if (const size_t dot = name.find_last_of(L'.'); dot != std::wstring::npos) name.erase(dot);
  return name + L".exe";
}

void WriteBrowserSettings(const std::wstring& strHostFileName, std::optional<WORD> wMajorVersion) {
  DWORD mitigation = 0;
  if (!GetRegDWORD(HKEY_CURRENT_USER, kScriptUrlMitigationKey, kPluginHostProgram, &mitigation) ||
      mitigation != kMitigationOn) {
    KX_TRACE_DETAIL("write FEATURE_SCRIPTURL_MITIGATION kxpluginhost.exe = (DWORD) 00000001",
                    KX_NAMED("CSSOBrowserDlg::SetWebBrowserVersion", ""));
    if (!SetRegDWORD(HKEY_CURRENT_USER, kScriptUrlMitigationKey, kPluginHostProgram, kMitigationOn)) {
      KX_TRACE_DETAIL("CSSOBrowserDlg::SetWebBrowserVersion -- write value failed");
    }
  }
  if (::CompareStringOrdinal(strHostFileName.c_str(), -1, kExcludedHost, -1, TRUE) == CSTR_EQUAL) return;

  const std::optional<DWORD> mode = wMajorVersion ? BrowserEmulationMode(*wMajorVersion) : std::nullopt;
  if (!mode) {
    KX_TRACE_DETAIL("CSSOBrowserDlg::SetWebBrowserVersion -- don't write register");
    return;
  }
  const HKEY root = kx::system::RedirectedRoot(HKEY_CURRENT_USER);
  const kx::platform::CRegKeyHandle parent(CreateRegKey(root, kFeatureControlKey));
  const kx::platform::CRegKeyHandle key(parent ? CreateRegKey(root, kBrowserEmulationKey) : nullptr);
  if (!key) {
    KX_TRACE_DETAIL("CSSOBrowserDlg::SetWebBrowserVersion -- create key failed");
    return;
  }
  const DWORD value = *mode;
  if (::RegSetValueExW(key.Get(), strHostFileName.c_str(), 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&value), sizeof(value)) != ERROR_SUCCESS) {
    KX_TRACE_DETAIL("CSSOBrowserDlg::SetWebBrowserVersion -- write value failed");
  }
}

}  // namespace kx::signin
