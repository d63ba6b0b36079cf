// The process's environment and the logged-on user's context. Values marked "cached" are computed
// once per process and never refreshed. All functions may be called from any thread; concurrent
// first calls are serialised, so a profile is loaded only once.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

// Windows version codes of GetOSVersion.
namespace kx::system {
inline constexpr int kOsUnknown = 0;  // anything else, NT 5.2 among them
inline constexpr int kOsWin95 = 1;    // 9x 4.0
inline constexpr int kOsWin98 = 2;    // 9x 4.10
inline constexpr int kOsNT4 = 3;      // NT 4 or lower
inline constexpr int kOsWinMe = 4;    // 9x 4.90
inline constexpr int kOsWin2000 = 5;  // NT 5.0
inline constexpr int kOsWinXP = 6;    // NT 5.1
inline constexpr int kOsVistaOrLater = 8;
}  // namespace kx::system

// Cached (a code of 0 is asked again).
int GetOSVersion();

// The key that stands for HKEY_CURRENT_USER in redirected registry calls: HKEY_CURRENT_USER in an
// interactive process; in another one, the hive of the active console session's user, loaded
// through the user-profile service, or HKEY_CURRENT_USER when it cannot be loaded. Cached; the hive
// is unloaded when the module's globals are destroyed. The caller never closes it.
HKEY GetUserRootKey();

// TRUE when the process token holds the INTERACTIVE group (S-1-5-4), or cannot be read.
BOOL IsInteractiveProcess();

// The token of the first process in the active console session (before Windows XP: of the first
// explorer.exe), or NULL. Kept once found; it belongs to the process-wide profile: do not close it.
HANDLE GetCurrentLogonUserToken();

// The user name of the caller's terminal-services session. Cached once known; empty when the
// session service fails (asked again on the next call).
CStringEx GetCurrentUserName();

// Loads a library from the system folder only, with the altered search path. NULL on failure.
HMODULE LoadSystemLibrary(const wchar_t* lpszName);

// Always TRUE: the module is built for 64-bit Windows only.
BOOL Is64BitSystem();

// TRUE when the DWORD "msitype" under "SOFTWARE\Tavro\Plugins" is 1 or 2, read first from
// HKEY_LOCAL_MACHINE in the 32-bit view, then from HKEY_CURRENT_USER.
BOOL IsMsiInstall();
