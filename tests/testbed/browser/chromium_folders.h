// The profile folders that this process's Chromium instances use; each is removed only after its
// Chromium has ended, so none left means no Chromium of this process is running.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/unique_resource.h"

namespace kx::test {

inline std::vector<std::wstring> ChromiumFoldersOfThisProcess() {
  wchar_t temp[MAX_PATH + 1];
  DWORD length = ::GetTempPathW(ARRAYSIZE(temp), temp);
  std::wstring pattern =
      std::wstring(temp, length) + L"kx-chromium-" + std::to_wstring(::GetCurrentProcessId()) + L"-*";
  std::vector<std::wstring> folders;
  WIN32_FIND_DATAW found;
  const kx::platform::CFindHandle search(::FindFirstFileW(pattern.c_str(), &found));
  if (!search) return folders;
  do folders.push_back(found.cFileName);
  while (::FindNextFileW(search.Get(), &found));
  return folders;
}

}  // namespace kx::test
