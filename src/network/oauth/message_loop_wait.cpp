#include "network/oauth/message_loop_wait.h"

#include <algorithm>

namespace {

// Every kind of input wakes the wait, raw input, touch and pointer messages included.
constexpr DWORD kWakeOnAllInput = 0x1CFF;

}  // namespace

int WaitWithMessageLoop(HANDLE hHandle, DWORD dwTimeoutMs) {
  const ULONGLONG n64Start = ::GetTickCount64();
  for (;;) {
    DWORD dwLeft = INFINITE;
    if (dwTimeoutMs != INFINITE) {
      const ULONGLONG n64Elapsed = ::GetTickCount64() - n64Start;
      if (n64Elapsed >= dwTimeoutMs) return 1;
      dwLeft = static_cast<DWORD>(std::min<ULONGLONG>(dwTimeoutMs - n64Elapsed, INFINITE - 1));
    }
    const DWORD dwWait = ::MsgWaitForMultipleObjects(1, &hHandle, FALSE, dwLeft, kWakeOnAllInput);
    if (dwWait != WAIT_OBJECT_0 + 1) return 1;  // signalled, timed out or failed
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return 1;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}
