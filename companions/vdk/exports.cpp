// The library's exported functions (named in VDKDll64.def).
#include <cstring>

#include "application.h"
#include "window_manager.h"

extern "C" {

kx::vdk::IVdkApp* __cdecl vdkGetApp20201108(int) { return &kx::vdk::CApplication::Instance(); }

LRESULT __cdecl vdkSendMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  return control ? ::SendMessageW(control, message, wParam, lParam) : 0;
}

HWND __cdecl vdkGetHWND(void* windowManager) {
  return windowManager ? static_cast<kx::vdk::CWindowManager*>(windowManager)->Window() : nullptr;
}

void __cdecl vdkSubclassMgr(void* windowManager, const kx::vdk::HandlerRecord* record) {
  if (!windowManager || !record) return;
  static_cast<kx::vdk::CWindowManager*>(windowManager)->AddHandler(record->handler);
}

void __cdecl vdkUnsubclassMgr(void* windowManager, const kx::vdk::HandlerRecord* record) {
  if (!windowManager || !record) return;
  static_cast<kx::vdk::CWindowManager*>(windowManager)->RemoveHandler(record->handler);
}

void __cdecl rv_mem_cpy(void* destination, const void* source, size_t bytes) {
  if (destination && source && bytes) std::memmove(destination, source, bytes);
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) ::DisableThreadLibraryCalls(instance);
  return TRUE;
}
