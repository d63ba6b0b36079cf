// Keeps the module loaded for the rest of the process.
//
// The site clients, their request objects and the token manager own hidden windows and timers on
// the host's thread and worker threads that may still be running when the host frees the module.
// None of them can be torn down from the loader's thread, so once the first of them exists the
// module stays in memory: a FreeLibrary then only drops the host's reference.
#pragma once

namespace kx::signin {

// Pins the module that holds this code; later calls do nothing. Any thread.
void KeepModuleLoaded() noexcept;

}  // namespace kx::signin
