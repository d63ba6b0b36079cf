// The exit codes of kxsso-host.exe, which scripts may rely on.
#pragma once

namespace kxhost {

enum ExitCode : int {
  kExitSuccess = 0,       // the callback came with a successful result
  kExitFailedResult = 1,  // the callback came with a failure result, or came wrong
  kExitUsage = 2,         // the arguments were wrong
  kExitModule = 3,        // the module could not be loaded, or lacks an export
  kExitTimeout = 4,       // no callback came within the time-out
  kExitRefused = 5,       // the export returned FALSE: no callback will come
  kExitInternal = 6       // this program failed (out of memory, no window)
};

}  // namespace kxhost
