// Internal: the search for the token of the console session's user, shared by the user-profile
// code (which reports to the debugger output) and CKXCallProcess (which traces).
#pragma once

#include <windows.h>

#include "platform/unique_resource.h"

namespace kx::system {

enum class ConsoleTokenFailure {
  kNone,
  kNoKernel32,    // the loaded kernel32 module could not be found
  kNoEntryPoint,  // WTSGetActiveConsoleSessionId is missing
  kNoSession,     // no session is attached to the console
  kEnumFailed,    // the processes could not be enumerated
  kNotFound,      // no qualifying process gave its token
};

// The failure's diagnostic line, or NULL for those that have none.
const char* ConsoleTokenFailureText(ConsoleTokenFailure failure);

// A new token (TOKEN_ALL_ACCESS) of the first process, in enumeration order, that belongs to the
// active console session; before Windows XP, of the first explorer.exe.
kx::platform::CHandle FindConsoleUserToken(ConsoleTokenFailure* pFailure);

}  // namespace kx::system
