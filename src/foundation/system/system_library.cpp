#include <string>

#include "foundation/system/user_context.h"

HMODULE LoadSystemLibrary(const wchar_t* lpszName) {
  if (!lpszName || !*lpszName) return nullptr;
  wchar_t szFolder[MAX_PATH] = {};
  UINT nUnits = ::GetSystemDirectoryW(szFolder, MAX_PATH);
  if (nUnits == 0 || nUnits >= MAX_PATH) return nullptr;
  std::wstring path(szFolder, nUnits);
  if (path.back() != L'\\') path += L'\\';
  path += lpszName;
  return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

BOOL Is64BitSystem() { return TRUE; }
