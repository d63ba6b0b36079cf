// Starts a detached worker thread that keeps the code of this module loaded until it has ended:
// the host may unload the module while the worker still runs. The work runs once; an exception
// that escapes it is traced and stops there.
#pragma once

#include <functional>

namespace kx::system {

// Throws std::system_error when no thread can be started; the work is then not run.
void StartDetachedWorker(std::function<void()> fnWork);

}  // namespace kx::system
