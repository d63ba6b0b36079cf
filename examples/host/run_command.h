// One run of a command against the loaded module, on this thread, which acts as the host's
// user-interface thread.
#pragma once

#include "exit_codes.h"
#include "host_options.h"
#include "sso_module.h"

namespace kxhost {

// Starts the request, waits for its answer or the time-out, and ends with KXSSOUnit.
ExitCode RunCommand(const HostOptions& options, const SsoExports& exports);

}  // namespace kxhost
