// Starts a detached worker thread that keeps the code of this module loaded until it has ended:
// the host may unload the module while the worker still runs. The work runs once; an exception
// that escapes it is traced and stops there.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/unique_resource.h"

namespace kx::system {

// Throws std::system_error when no thread can be started; the work is then not run.
void StartDetachedWorker(std::function<void()> fnWork);

// The same, handing back the thread's handle (signalled once the thread, and with it every use of
// the module by the work, has ended) and its id. Throws as StartDetachedWorker.
kx::platform::CHandle StartDetachedWorkerThread(std::function<void()> fnWork, DWORD* pdwThreadId = nullptr);

}  // namespace kx::system
