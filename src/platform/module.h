// The module object: the instance handle of the DLL that this code is linked into, set once at
// attach, and the queries that need it. Resources are read from this same module.
#pragma once

#include <windows.h>

#include <string>

namespace kx::platform {

class CModule {
 public:
  // Called from the attach handler, under the loader lock.
  static void Init(HINSTANCE instance) noexcept;
  static void Term() noexcept;

  // The DLL's instance handle; before Init, the allocation base of the code that asks.
  static HINSTANCE GetModuleInstance() noexcept;
  static HINSTANCE GetResourceInstance() noexcept { return GetModuleInstance(); }
};

// The base address of the module that holds this function's code, found by a virtual-memory
// query on an address inside it. Correct in a DLL, an EXE and a static library alike.
HMODULE ModuleOfThisCode() noexcept;

// Full path of a module; empty when it cannot be read.
std::wstring ModuleFilePath(HMODULE module);

// The folder of a module's file, with its trailing backslash; empty when unknown.
std::wstring ModuleFolder(HMODULE module);

}  // namespace kx::platform

namespace kx::platform {

// Set by the detach handler when the whole process is ending (DllMain's reserved argument is not
// NULL). Then other threads are already gone and locks may be orphaned, so clean-up that would
// wait on them, or unload libraries, is skipped.
void SetProcessEnding() noexcept;
bool IsProcessEnding() noexcept;

}  // namespace kx::platform

namespace kx::platform {

// A function of a loaded library as the caller's function type; NULL when it is not exported.
template <class Function>
Function GetProc(HMODULE module, const char* name) noexcept {
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace kx::platform
