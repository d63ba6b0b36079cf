#include "foundation/system/call_process.h"
#include "foundation/trace/trace.h"

namespace {

// Waits for the process while running the thread's messages. A WM_QUIT ends the wait; it is put
// back with its own exit code, so that the host's loop still ends as it asked.
void WaitPumping(HANDLE hProcess) {
  for (;;) {
    DWORD dwResult = ::MsgWaitForMultipleObjects(1, &hProcess, FALSE, INFINITE, QS_ALLINPUT);
    if (dwResult != WAIT_OBJECT_0 + 1) return;
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

}  // namespace

BOOL CKXCallProcess::TvoKXWaitForObjectExit(HANDLE hProcess, DWORD dwWaitType, DWORD* pdwExitCode) {
  KX_TRACE_WARNING("CKXCallProcess::TvoKXWaitForObjectExit(HANDLE hProcess, DWORD dwWaitExitType)");
  if (!hProcess) {
    KX_TRACE_WARNING("CKXCallProcess::TvoKXWaitForObjectExit: hProcess is NULL!\n");
    return FALSE;
  }
  if (hProcess == INVALID_HANDLE_VALUE) {
    KX_TRACE_WARNING("CKXCallProcess::TvoKXWaitForObjectExit: hProcess is INVALID_HANDLE_VALUE!\n");
    return FALSE;
  }
  if (dwWaitType == kx::system::kWaitInfinite) {
    ::WaitForSingleObject(hProcess, INFINITE);
  } else if (dwWaitType == kx::system::kWaitPumping) {
    WaitPumping(hProcess);
  }
  if (pdwExitCode && !::GetExitCodeProcess(hProcess, pdwExitCode)) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_WARNING("CKXCallProcess::TvoKXWaitForObjectExit: GetExitCodeProcess FAILED,", KX_VAR(dwError));
  }
  return TRUE;
}
