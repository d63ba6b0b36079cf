// Internal: one shell execution with its wait, shared by CKXCallProcess and CCallProcEx.
#pragma once

#include <windows.h>

namespace kx::system {

// Shell-executes lpszPath with the verb "runas" (bElevate) or "open", then waits as
// CKXCallProcess::TvoKXWaitForObjectExit when the shell gave a process. FALSE when it did not start.
BOOL ShellRun(const wchar_t* lpszPath, const wchar_t* lpszParameters, const wchar_t* lpszFolder,
              BOOL bElevate, DWORD dwWaitType, DWORD* pdwExitCode);

}  // namespace kx::system
