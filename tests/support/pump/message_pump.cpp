#include "support/pump/message_pump.h"

namespace kx::test {
namespace {

enum class Taken { kNone, kDispatched, kQuit };

Taken DispatchOne(const PumpOptions& options) {
  MSG msg{};
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return Taken::kNone;
  if (msg.message == WM_QUIT && options.endAtQuit) {
    ::PostQuitMessage(static_cast<int>(msg.wParam));
    return Taken::kQuit;
  }
  if (options.dialogMessages && msg.hwnd != nullptr) {
    HWND root = ::GetAncestor(msg.hwnd, GA_ROOT);
    if (root != nullptr && ::IsDialogMessageW(root, &msg)) return Taken::kDispatched;
  }
  ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
  return Taken::kDispatched;
}

DWORD Remaining(ULONGLONG deadline) {
  const ULONGLONG now = ::GetTickCount64();
  return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
}

// Sleeps until input is in the queue, a handle is signalled or the time is up. MWMO_INPUTAVAILABLE
// makes it return for messages already queued, not only for ones that arrive later.
DWORD Wait(HANDLE handle, DWORD timeoutMs) {
  return ::MsgWaitForMultipleObjectsEx(handle ? 1 : 0, handle ? &handle : nullptr, timeoutMs, QS_ALLINPUT,
                                       MWMO_INPUTAVAILABLE);
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, const PumpOptions& options, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    if (done()) return true;
    const Taken taken = DispatchOne(options);
    if (taken == Taken::kQuit) return done();
    // The deadline is checked after every message too, so that a queue that never empties ends it.
    const DWORD remaining = Remaining(deadline);
    if (remaining == 0) return done();
    if (taken == Taken::kNone) Wait(options.wake, remaining);
  }
}

bool PumpUntilSignalled(HANDLE handle, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    const DWORD remaining = Remaining(deadline);
    const DWORD wait = Wait(handle, remaining);
    if (wait == WAIT_OBJECT_0) return true;
    if (wait != WAIT_OBJECT_0 + 1 || remaining == 0) return false;
    PumpPending();
  }
}

bool PumpPending(const PumpOptions& options) {
  for (;;) {
    switch (DispatchOne(options)) {
      case Taken::kNone:
        return true;
      case Taken::kQuit:
        return false;
      case Taken::kDispatched:
        break;
    }
  }
}

}  // namespace kx::test
