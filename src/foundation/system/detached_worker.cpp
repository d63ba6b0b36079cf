#include "foundation/system/detached_worker.h"

#include <windows.h>

#include <memory>
#include <system_error>

#include "foundation/trace/trace.h"
#include "platform/unique_resource.h"

namespace kx::system {

namespace {

struct CWorkerStart {
  HMODULE hModule;  // one reference on the module that holds this code
  std::function<void()> fnWork;
};

DWORD WINAPI WorkerMain(void* pParam) {
  HMODULE hModule = nullptr;
  {
    std::unique_ptr<CWorkerStart> start(static_cast<CWorkerStart*>(pParam));
    hModule = start->hModule;
    try {
      start->fnWork();
    } catch (...) {
      KX_TRACE_ERROR("StartDetachedWorker", KX_NAMED(nullptr, "Meet exception"));
    }
  }
  // Releasing the module from code inside it: the call does not return here.
  ::FreeLibraryAndExitThread(hModule, 0);
}

}  // namespace

kx::platform::CHandle StartDetachedWorkerThread(std::function<void()> fnWork, DWORD* pdwThreadId) {
  HMODULE hModule = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&WorkerMain),
                            &hModule)) {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "GetModuleHandleExW");
  }
  kx::platform::CModuleHandle module(hModule);
  auto start = std::make_unique<CWorkerStart>(CWorkerStart{module.Get(), std::move(fnWork)});
  DWORD dwThreadId = 0;
  kx::platform::CHandle thread(::CreateThread(nullptr, 0, WorkerMain, start.get(), 0, &dwThreadId));
  if (!thread) {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "CreateThread");
  }
  // The worker owns its start block and the module reference now.
  start.release();  // NOLINT(bugprone-unused-return-value): handed to the worker
  module.Release();
  if (pdwThreadId) *pdwThreadId = dwThreadId;
  return thread;
}

void StartDetachedWorker(std::function<void()> fnWork) {
  // Nobody waits for this worker: its handle is closed at once.
  StartDetachedWorkerThread(std::move(fnWork));
}

}  // namespace kx::system
