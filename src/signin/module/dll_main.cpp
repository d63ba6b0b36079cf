#include <windows.h>

#include "signin/module/module_entry.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  try {
    if (reason == DLL_PROCESS_ATTACH) OnProcessAttach(instance);
    if (reason == DLL_PROCESS_DETACH) OnProcessDetach(instance, reserved != nullptr);
  } catch (...) {
    // Loading must not fail, and no exception may reach the system's loader.
    ::OutputDebugStringW(L"kxSSO DllMain: unexpected exception\n");
  }
  return TRUE;
}
