// Turns a hang into a failure: a thread that ends the process, with the schedule's position and the
// seed on the output, when the run is not over by its deadline or makes no progress for too long.
// A crash (an exception that nothing handles) is reported the same way before the process dies.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/unique_resource.h"

namespace kx::test::stress {

class CWatchdog {
 public:
  CWatchdog(uint64_t seed, DWORD totalMs, DWORD stallMs);
  ~CWatchdog();  // stops watching
  CWatchdog(const CWatchdog&) = delete;
  CWatchdog& operator=(const CWatchdog&) = delete;

  // The position in the schedule; any thread.
  void Progress(size_t step, const std::string& action);
  std::string Position();

 private:
  void Watch();
  static DWORD WINAPI WatchThread(void* self);

  uint64_t m_seed;
  DWORD m_totalMs;
  DWORD m_stallMs;
  kx::platform::CHandle m_stop;
  std::mutex m_lock;
  size_t m_step = 0;
  std::string m_action = "start";
  std::atomic<ULONGLONG> m_lastProgress;
  LPTOP_LEVEL_EXCEPTION_FILTER m_previousFilter = nullptr;
  kx::platform::CHandle m_thread;
};

}  // namespace kx::test::stress
