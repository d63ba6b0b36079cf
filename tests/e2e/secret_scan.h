// Looks for secrets where the module may leave data: the current user's registry branch of the
// suite, files under a folder, and the trace.
#pragma once

#include <string>
#include <vector>

namespace kx::test {

// Where SECRET was found in clear, as UTF-16 or UTF-8 bytes: the registry values under
// HKCU\Software\Tavro and every file under each folder. Empty when nowhere.
std::vector<std::wstring> FindInRegistryAndFiles(const std::wstring& secret,
                                                 const std::vector<std::wstring>& folders);

// The suite's per-user data folder (%APPDATA%\Tavro).
std::wstring SuiteDataFolder();

// Decodes standard Base64 (padding optional); empty on a bad character.
std::string DecodeBase64(const std::wstring& text);

}  // namespace kx::test
