#include "foundation/system/call_proc_ex.h"

#include <string>

#include "foundation/system/call_process.h"
#include "foundation/system/shell_run.h"

BOOL CCallProcEx::TvoShellEx(const wchar_t* lpszFullPath, const wchar_t* lpszCommandLine, BOOL bRunAsAdmin,
                             DWORD dwWaitType, LPDWORD pdwExitCode) {
  if (!lpszFullPath || !*lpszFullPath) return FALSE;
  std::wstring strFolder(lpszFullPath);
  size_t slash = strFolder.find_last_of(L"\\/");
  strFolder.resize(slash == std::wstring::npos ? 0 : slash);
  return kx::system::ShellRun(lpszFullPath, lpszCommandLine, strFolder.c_str(), bRunAsAdmin, dwWaitType,
                              pdwExitCode);
}

BOOL CCallProcEx::TvoWaitForObjExit(HANDLE hProcess, DWORD dwWaitType, LPDWORD pdwExitCode) {
  return CKXCallProcess::TvoKXWaitForObjectExit(hProcess, dwWaitType, pdwExitCode);
}
