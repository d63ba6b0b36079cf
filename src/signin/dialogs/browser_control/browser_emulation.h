// The browser control's per-program settings that the login dialog prepares before it makes its
// first control: the document mode (browser emulation) of the host program, and script-URL
// mitigation for the suite's plug-in host. Values under HKEY_CURRENT_USER (redirected as the
// registry functions describe). Any thread; failures are only traced.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kx::signin {

inline constexpr wchar_t kScriptUrlMitigationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_SCRIPTURL_MITIGATION";
inline constexpr wchar_t kFeatureControlKey[] =
    L"SOFTWARE\\Microsoft\\Internet Explorer\\Main\\FeatureControl";
inline constexpr wchar_t kBrowserEmulationKey[] =
    L"SOFTWARE\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
inline constexpr wchar_t kPluginHostProgram[] = L"kxpluginhost.exe";

// The document mode for a browser-control major version (8, 9, 10, 11); nullopt for any other.
std::optional<DWORD> BrowserEmulationMode(WORD wMajorVersion);
// The major file version of the system's "ieframe.dll"; nullopt when it has no version.
std::optional<WORD> BrowserControlMajorVersion();
// The name part of this process's image path, with ".exe".
std::wstring HostProgramFileName();

// Writes the settings for a host program of that file name and a control of that version.
void WriteBrowserSettings(const std::wstring& strHostFileName, std::optional<WORD> wMajorVersion);

}  // namespace kx::signin
