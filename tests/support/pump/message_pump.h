// The message loop that tests and the benchmarks run on their own thread while they wait: it
// dispatches the thread's messages and sleeps in MsgWaitForMultipleObjectsEx (QS_ALLINPUT) until
// a message, the awaited handle or the deadline comes. It never polls on a timer.
#pragma once

#include <windows.h>

#include <functional>

namespace kx::test {

// How a loop treats what it takes from the queue. The defaults are a host's plain loop: every
// message is translated and dispatched, a WM_QUIT among them (which drops it).
struct PumpOptions {
  // Offers each message to IsDialogMessage of its top-level window first, as a host with a
  // modeless dialog does, so that keyboard navigation and default buttons work.
  bool dialogMessages = false;
  // A WM_QUIT ends the wait and is posted again, so that the thread's own loop still sees it.
  bool endAtQuit = false;
  // Also wakes the wait when signalled (an event that callbacks set), so that done() is asked at
  // once. Not the thing waited for: see PumpUntilSignalled.
  HANDLE wake = nullptr;
};

inline constexpr DWORD kPumpTimeoutMs = 30000;

// Dispatches until done() holds, asking it before the first message and after each one; done()
// at the end. It ends early, with done(), at a WM_QUIT when options.endAtQuit is set.
bool PumpUntil(const std::function<bool()>& done, const PumpOptions& options,
               DWORD timeoutMs = kPumpTimeoutMs);
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = kPumpTimeoutMs) {
  return PumpUntil(done, PumpOptions{}, timeoutMs);
}

// Dispatches as a plain loop does until the handle is signalled (the wait resets an auto-reset
// event); false on time-out or when the wait fails.
bool PumpUntilSignalled(HANDLE handle, DWORD timeoutMs = kPumpTimeoutMs);

// Dispatches what is in the queue now, without waiting; false when it stopped at a WM_QUIT
// (options.endAtQuit).
bool PumpPending(const PumpOptions& options = {});

}  // namespace kx::test
