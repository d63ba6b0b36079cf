/*
 * Watches the run from a thread of its own: Progress stores the position and the time, and Watch
 * compares the clock with both limits until the destructor sets m_stop. A crash filter prints the
 * same position, reaching the object through g_current, so one watchdog at a time is supported.
 */
#include "stress/watchdog.h"

#include <cstdio>

namespace kx::test::stress {
namespace {

constexpr UINT kHangExitCode = 0x4B48;  // "KH"
constexpr DWORD kPollMs = 500;

CWatchdog* g_current = nullptr;

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  if (g_current != nullptr) {
    std::fprintf(stderr, "stress: unhandled exception 0x%08lx at %s\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                 g_current->Position().c_str());
    std::fflush(stderr);
  }
  // Lets the normal handling go on after the report, so the process still ends as a crash.
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

CWatchdog::CWatchdog(uint64_t seed, DWORD totalMs, DWORD stallMs)
    : m_seed(seed),
      m_totalMs(totalMs),
      m_stallMs(stallMs),
      m_stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_lastProgress(::GetTickCount64()) {
  g_current = this;
  m_previousFilter = ::SetUnhandledExceptionFilter(ReportCrash);
  // Comes last because Watch uses m_stop and m_lastProgress as soon as the thread runs.
  m_thread.Reset(::CreateThread(nullptr, 0, WatchThread, this, 0, nullptr));
}

CWatchdog::~CWatchdog() {
  ::SetEvent(m_stop.Get());
  // The thread works on this object's members, so it must have ended before they are destroyed.
  if (m_thread.Get() != nullptr && ::WaitForSingleObject(m_thread.Get(), INFINITE) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "stress: the watchdog's thread handle is no longer valid (error %lu)\n",
                 static_cast<unsigned long>(::GetLastError()));
  }
  ::SetUnhandledExceptionFilter(m_previousFilter);
  g_current = nullptr;
}

void CWatchdog::Progress(size_t step, const std::string& action) {
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_step = step;
    m_action = action;
  }
  m_lastProgress = ::GetTickCount64();
}

std::string CWatchdog::Position() {
  const std::lock_guard<std::mutex> hold(m_lock);
  return "step " + std::to_string(m_step) + " (" + m_action + "), seed " + std::to_string(m_seed) +
         " (KX_STRESS_SEED=" + std::to_string(m_seed) + " replays it)";
}

DWORD WINAPI CWatchdog::WatchThread(void* self) {
  static_cast<CWatchdog*>(self)->Watch();
  return 0;
}

void CWatchdog::Watch() {
  const ULONGLONG start = ::GetTickCount64();
  // The wait is both poll and stop signal: setting m_stop ends the loop at once, while a passed
  // limit is noticed up to about 500 ms late.
  while (::WaitForSingleObject(m_stop.Get(), kPollMs) == WAIT_TIMEOUT) {
    const ULONGLONG now = ::GetTickCount64();
    const char* why = nullptr;
    if (now - start > m_totalMs) why = "the run did not end within its bound";
    if (now - m_lastProgress.load() > m_stallMs) why = "no progress: the host is stuck";
    if (why == nullptr) continue;
    std::fprintf(stderr, "stress: %s, at %s\n", why, Position().c_str());
    // TerminateProcess does not flush the C runtime's streams, so the message has to be out before
    // it.
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), kHangExitCode);
  }
}

}  // namespace kx::test::stress
