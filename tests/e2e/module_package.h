// A folder holding a copy of the built module with a chosen set of companions, loaded the way a
// plug-in host loads it (full path, dependencies from the module's own folder).
#pragma once

#include <windows.h>

#include <string>

#include "support/fixtures.h"

namespace kx::test {

enum class TraceLibrary { kNone, kFull, kPlainEntryOnly };

struct PackageContents {
  TraceLibrary trace = TraceLibrary::kFull;
  bool resources = true;
  // A WebView2Loader.dll to put beside the module (the window library prefers it to the system's);
  // empty: none.
  std::wstring webView2Loader;
};

class CModulePackage {
 public:
  explicit CModulePackage(PackageContents contents);
  const std::wstring& Folder() const { return m_dir.Path(); }
  std::wstring ModulePath() const { return m_dir.File(L"kxSSO.dll"); }

  // LoadLibraryExW with the altered search path, so that VDKDll64.dll comes from the folder.
  HMODULE Load() const;

 private:
  CTempDir m_dir;
};

// Whether a module of that full path is loaded in this process.
bool IsModuleLoaded(const std::wstring& path);

}  // namespace kx::test
