// The profile folders that this process's Chromium instances use; each is removed only after its
// Chromium has ended, so none left means no Chromium of this process is running.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kx::test {

inline std::vector<std::wstring> ChromiumFoldersOfThisProcess() {
  wchar_t temp[MAX_PATH + 1];
  DWORD length = ::GetTempPathW(ARRAYSIZE(temp), temp);
  std::wstring pattern =
      std::wstring(temp, length) + L"kx-chromium-" + std::to_wstring(::GetCurrentProcessId()) + L"-*";
  std::vector<std::wstring> folders;
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return folders;
  do folders.push_back(found.cFileName);
  while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return folders;
}

}  // namespace kx::test
