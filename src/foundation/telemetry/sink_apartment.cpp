// The shared sink's place in the process's multithreaded apartment: it is registered in the
// global interface table from a thread of that apartment, which the process keeps alive, and the
// module stays loaded from then on.
#include <windows.h>

#include <objidl.h>

#include <thread>

#include "foundation/telemetry/empty_telemetry_sink.h"
#include "platform/module.h"

namespace {

using Microsoft::WRL::ComPtr;
using IncrementMtaUsage = HRESULT(WINAPI*)(CO_MTA_USAGE_COOKIE* cookie);

ComPtr<IGlobalInterfaceTable> GlobalInterfaceTable() {
  ComPtr<IGlobalInterfaceTable> table;
  ::CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&table));
  return table;
}

// Registers the sink from a thread of the multithreaded apartment; 0 when that fails.
DWORD RegisterInMultithreadedApartment() {
  const auto increment =
      kx::platform::GetProc<IncrementMtaUsage>(::GetModuleHandleW(L"combase.dll"), "CoIncrementMTAUsage");
  if (!increment) return 0;
  DWORD cookie = 0;
  try {
    std::thread([&cookie, increment] {
      if (FAILED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return;
      // Keeps the apartment, and the sink's stub in it, for the rest of the process.
      CO_MTA_USAGE_COOKIE usage = nullptr;
      if (SUCCEEDED(increment(&usage))) {
        if (const ComPtr<IGlobalInterfaceTable> table = GlobalInterfaceTable()) {
          if (FAILED(
                  table->RegisterInterfaceInGlobal(&CEmptyTelemetrySink::Instance(), IID_IUnknown, &cookie)))
            cookie = 0;
          // The apartment now holds the sink, whose code is ours, until the process ends: the
          // module must stay loaded as long, or a host that frees it would be called into freed
          // code when the apartment goes.
          HMODULE pinned = nullptr;
          if (cookie &&
              !::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                    reinterpret_cast<LPCWSTR>(&RegisterInMultithreadedApartment), &pinned)) {
            table->RevokeInterfaceFromGlobal(cookie);
            cookie = 0;
          }
        }
      }
      ::CoUninitialize();
    }).join();
  } catch (...) {
    return 0;
  }
  return cookie;
}

bool CallerIsInMultithreadedApartment() {
  APTTYPE type = APTTYPE_CURRENT;
  APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
  return SUCCEEDED(::CoGetApartmentType(&type, &qualifier)) && type == APTTYPE_MTA;
}

}  // namespace

ComPtr<IUnknown> CEmptyTelemetrySink::SubscriptionObject() noexcept {
  ComPtr<IUnknown> direct(static_cast<IDispatch*>(&Instance()));
  if (CallerIsInMultithreadedApartment()) return direct;
  static const DWORD s_cookie = RegisterInMultithreadedApartment();
  if (!s_cookie) return direct;
  ComPtr<IUnknown> proxy;
  if (const ComPtr<IGlobalInterfaceTable> table = GlobalInterfaceTable()) {
    table->GetInterfaceFromGlobal(s_cookie, IID_IUnknown, reinterpret_cast<void**>(proxy.GetAddressOf()));
  }
  return proxy ? proxy : direct;
}
