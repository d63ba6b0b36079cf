// Message-loop helpers for window tests: run the calling thread's loop until a condition holds,
// waking on messages only.
#pragma once

#include <windows.h>

#include <functional>

namespace kx::test {

// Dispatches the thread's messages until done() holds; false when it did not within the limit.
// A WM_QUIT met on the way is posted again and ends the wait.
bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 10000);

// Dispatches what is in the thread's queue now, without waiting.
void PumpPending();

// While it lives, windows created on this thread fail to be created (a CBT hook refuses them).
class CRefuseWindowCreation {
 public:
  CRefuseWindowCreation();
  ~CRefuseWindowCreation();
  CRefuseWindowCreation(const CRefuseWindowCreation&) = delete;
  CRefuseWindowCreation& operator=(const CRefuseWindowCreation&) = delete;
  bool IsActive() const { return m_hHook != nullptr; }

 private:
  HHOOK m_hHook;
};

}  // namespace kx::test
