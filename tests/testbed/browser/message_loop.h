// Waiting the way a host's user-interface thread waits: dispatching its messages.
#pragma once

#include <windows.h>

#include <functional>

namespace kx::test {

// Dispatches this thread's messages until done() holds; FALSE when timeoutMs passed first.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000) {
  ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (!done()) {
    ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  return true;
}

}  // namespace kx::test
