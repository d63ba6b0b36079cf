// The library's exported functions (named in VDKDll64.def) and its entry point.
#include <cstring>

#include "application.h"
#include "webview_control.h"
#include "webview_loader.h"
#include "window_manager.h"

namespace {

// The exports are called across the module border: nothing may escape them.
template <class Action>
void Guarded(Action action) noexcept {
  try {
    action();
  } catch (...) {
    ::OutputDebugStringW(L"VDKDll64: a window handler failed while it was attached or detached\n");
  }
}

}  // namespace

extern "C" {

kx::vdk::IVdkApp* __cdecl vdkGetApp20201108(int) { return &kx::vdk::CApplication::Instance(); }

LRESULT __cdecl vdkSendMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  return control ? ::SendMessageW(control, message, wParam, lParam) : 0;
}

HWND __cdecl vdkGetHWND(void* windowManager) {
  kx::vdk::CWindowManager* manager = kx::vdk::CWindowManager::FromHandle(windowManager);
  return manager ? manager->Window() : nullptr;
}

void __cdecl vdkSubclassMgr(void* windowManager, const kx::vdk::HandlerRecord* record) {
  kx::vdk::CWindowManager* manager = kx::vdk::CWindowManager::FromHandle(windowManager);
  if (!manager || !record) return;
  Guarded([&] { manager->AddHandler(record->handler); });
}

void __cdecl vdkUnsubclassMgr(void* windowManager, const kx::vdk::HandlerRecord* record) {
  kx::vdk::CWindowManager* manager = kx::vdk::CWindowManager::FromHandle(windowManager);
  if (!manager || !record) return;
  Guarded([&] { manager->RemoveHandler(record->handler); });
}

void __cdecl rv_mem_cpy(void* destination, const void* source, size_t bytes) {
  if (destination && source && bytes) std::memmove(destination, source, bytes);
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) ::DisableThreadLibraryCalls(instance);
  // At process exit other threads are gone and the system frees everything.
  if (reason == DLL_PROCESS_DETACH && !reserved) {
    kx::vdk::UnregisterWebViewControlClass();
    kx::vdk::FreeWebView2Loader();
  }
  return TRUE;
}
