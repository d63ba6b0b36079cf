// Questions about processes and their tokens; starting, finding and ending processes.
//
// Stateless static operations, reentrant, callable from any thread. Handles handed out (tokens,
// PROCESS_INFORMATION) belong to the caller, who closes them. Failures are results (FALSE, NULL,
// an HRESULT or an empty text) with a trace or debugger line; nothing raises.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/text/string_ex.h"

namespace kx::system {
// How the process operations wait for a started process.
inline constexpr DWORD kWaitNone = 0;      // return at once (any value other than the two below)
inline constexpr DWORD kWaitInfinite = 1;  // block until the process ends
inline constexpr DWORD kWaitPumping = 2;   // dispatch the thread's messages until it ends
}  // namespace kx::system

class CKXCallProcess {
 public:
  virtual ~CKXCallProcess() = default;

  // The text form ("S-1-5-...") of the security identifier of the process's (token's) user.
  static BOOL GetProcessSID(HANDLE hProcess, CStringEx& strSid);
  static BOOL GetTokenSID(HANDLE hToken, CStringEx& strSid);

  // A new token of the first process in the active console session (see user_context.h).
  static BOOL GetCurrentLogonUserToken(HANDLE& hToken);
  // The active session user's token from the session service, else that of the session's first
  // explorer.exe.
  static BOOL GetCurrentLogonUserToken2(HANDLE& hToken);
  // GetTokenSID of GetCurrentLogonUserToken's token.
  static BOOL GetLogonSID(CStringEx& strSid);
  // The first session in the active state; 0xFFFFFFFF when there is none.
  static DWORD GetActiveSessionId();
  // The active session user's token as a primary token; NULL on failure.
  static HANDLE GetActiveUserToken();

  // The path of the process's first module; empty on failure.
  static CStringEx GetProcessExePath(DWORD dwProcessId);
  // The account name of the first process of that name (process-status enumeration).
  static BOOL GetProcessUserName(const wchar_t* lpszProcessName, CStringEx& strUser);
  // The account name of the process's token user; TRUE when it was found.
  static BOOL IsSysProcess(DWORD dwProcessId, std::wstring& strUser);
  static BOOL IsSysProcess(HANDLE hProcess, CStringEx& strUser);
  // TRUE when the process runs as SYSTEM.
  static BOOL IsSysProcess(HANDLE hProcess);
  // TRUE when the process's account name equals the caller's user name.
  static BOOL IsCurrentLogonUserProcess(DWORD dwProcessId);

  // Starts lpszFolder\lpszExeName as the active session's user in that folder, then waits.
  static BOOL LaunchExe(const wchar_t* lpszFolder, const wchar_t* lpszExeName, const wchar_t* lpszCommandLine,
                        DWORD dwWaitType);
  // System folder + name, loaded with the plain search order of LoadLibraryW.
  static HMODULE LoadSystemLibrary(const wchar_t* lpszName);
  static BOOL TvoKillProcessByID(DWORD dwProcessId);
  // CreateEnvironmentBlock / DestroyEnvironmentBlock of "userenv.dll".
  static BOOL TvoKXCreateEnvironmentBlock(void** ppEnvironment, HANDLE hToken, BOOL bInherit);
  static BOOL TvoKXDestroyEnvironmentBlock(void* pEnvironment);

  // Each starts lpszFolder\lpszExeName in lpszFolder (the file must exist) with lpszCommand as its
  // arguments, then waits as TvoKXWaitForObjectExit. When pInfo is given it receives the process
  // and thread handles; otherwise they are closed.
  static BOOL TvoKXCreateProcess(const wchar_t* lpszFolder, const wchar_t* lpszExeName,
                                 const wchar_t* lpszCommand, DWORD dwWaitType, PROCESS_INFORMATION* pInfo);
  // As the active session's user.
  static BOOL TvoKXCreateProcessAsUser(const wchar_t* lpszFolder, const wchar_t* lpszExeName,
                                       const wchar_t* lpszCommand, DWORD dwWaitType,
                                       PROCESS_INFORMATION* pInfo);
  // As the token's user, with that user's environment block when bUserEnvironment.
  static BOOL TvoKXCreateProcessAsUser(HANDLE hToken, const wchar_t* lpszFolder, const wchar_t* lpszExeName,
                                       const wchar_t* lpszCommand, DWORD dwWaitType, BOOL bUserEnvironment,
                                       PROCESS_INFORMATION* pInfo);

  // S_OK and the id of the first process whose executable name (ignoring case) is lpszName;
  // E_FAIL when none; E_INVALIDARG for a NULL name. With bCurrentUserOnly only processes of the
  // caller's user count.
  static HRESULT TvoKXFindProcess(const wchar_t* lpszName, DWORD* pdwProcessId, BOOL bCurrentUserOnly);
  // The same, comparing the full path of each process's executable (ignoring case).
  static HRESULT TvoKXFindProcessByExePath(const wchar_t* lpszPath, DWORD* pdwProcessId,
                                           BOOL bCurrentUserOnly);
  // The same through the process-status functions; E_FAIL also for a NULL name.
  static HRESULT TvoKXFindProcessEx(const wchar_t* lpszName, DWORD* pdwProcessId);
  // Finds the process with TvoKXFindProcess and terminates it.
  static BOOL TvoKXKillProcess(const wchar_t* lpszName);
  static BOOL TvoKXKillProcess(const wchar_t* lpszName, BOOL bCurrentUserOnly);
  // The process token duplicated as a primary token at SecurityIdentification; NULL on failure.
  static HANDLE TvoKXOpenProcessToken(HANDLE hProcess);
  // Shell-executes lpszFolder\lpszFile ("runas" when bElevate, else "open"), then waits.
  static BOOL TvoKXShellExecuteEx(const wchar_t* lpszFolder, const wchar_t* lpszFile,
                                  const wchar_t* lpszCommandLine, DWORD dwWaitType, BOOL bElevate,
                                  DWORD* pdwExitCode);
  // Waits as dwWaitType says and reads the exit code. kWaitPumping runs the calling thread's
  // messages (other code of the module may run meanwhile); a WM_QUIT met is posted again.
  static BOOL TvoKXWaitForObjectExit(HANDLE hProcess, DWORD dwWaitType, DWORD* pdwExitCode);
};
