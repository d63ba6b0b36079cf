#include "foundation/system/shell_run.h"

#include <shellapi.h>

#include "foundation/system/call_process.h"
#include "foundation/trace/trace.h"
#include "platform/unique_resource.h"

namespace kx::system {

BOOL ShellRun(const wchar_t* lpszPath, const wchar_t* lpszParameters, const wchar_t* lpszFolder,
              BOOL bElevate, DWORD dwWaitType, DWORD* pdwExitCode) {
  if (!lpszPath || !*lpszPath) return FALSE;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = bElevate ? L"runas" : L"open";
  info.lpFile = lpszPath;
  info.lpParameters = lpszParameters;
  info.lpDirectory = lpszFolder && *lpszFolder ? lpszFolder : nullptr;
  info.nShow = SW_SHOWNORMAL;
  if (!::ShellExecuteExW(&info)) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_WARNING("ShellExecuteEx FAILED,", KX_VAR(dwError));
    return FALSE;
  }
  kx::platform::CHandle process(info.hProcess);
  if (process && dwWaitType != kWaitNone) {
    CKXCallProcess::TvoKXWaitForObjectExit(process.Get(), dwWaitType, pdwExitCode);
  }
  return TRUE;
}

}  // namespace kx::system
