#include "signin/manager/module_pin.h"

#include <windows.h>

#include <atomic>

#include "foundation/trace/trace.h"

namespace kx::signin {

void KeepModuleLoaded() noexcept {
  static std::atomic<bool> pinned{false};
  if (pinned.exchange(true)) return;
  HMODULE module = nullptr;
  const BOOL ok = ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                       reinterpret_cast<LPCWSTR>(&KeepModuleLoaded), &module);
  if (!ok) {
    const DWORD error = ::GetLastError();
    KX_TRACE_WARNING("KeepModuleLoaded: the module could not be pinned", KX_VAR(error));
    pinned = false;
  }
}

}  // namespace kx::signin
