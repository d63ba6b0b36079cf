// Two more process operations, with the behaviour of their CKXCallProcess counterparts.
#pragma once

#include <windows.h>

class CCallProcEx {
 public:
  virtual ~CCallProcEx() = default;

  // Shell-executes the file ("runas" when bRunAsAdmin, else "open"), then waits and reads the exit
  // code as TvoWaitForObjExit.
  static BOOL TvoShellEx(const wchar_t* lpszFullPath, const wchar_t* lpszCommandLine, BOOL bRunAsAdmin,
                         DWORD dwWaitType, LPDWORD pdwExitCode);
  static BOOL TvoWaitForObjExit(HANDLE hProcess, DWORD dwWaitType, LPDWORD pdwExitCode);
};
