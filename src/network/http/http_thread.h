// KXRV::CThread: the worker-thread base of the asynchronous request. The object ends once both
// its owner has released it and its worker has ended, in whichever order; the flags are set and
// tested under one lock, and the later of the two calls OnReleasedAndEnded.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>

#include "platform/unique_resource.h"

namespace KXRV {

class CThread {
 public:
  CThread() = default;
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // The worker's body, on the worker thread.
  virtual unsigned Run() { return 0; }
  virtual ~CThread() = default;

  // The worker's thread handle while the object lives (NULL before Start or without a thread);
  // signalled once the worker and its use of this module have ended. Duplicate it to keep it.
  HANDLE GetThreadHandle() const noexcept { return m_hThread.Get(); }
  unsigned GetThreadId() const noexcept { return m_uThreadId.load(); }

 protected:
  static constexpr unsigned kReleased = 1;
  static constexpr unsigned kEnded = 2;

  // Starts the worker, which keeps this module loaded until it has ended. False when no thread
  // could be made; the object then counts as ended.
  bool Start() noexcept;
  // The thread's start routine: Run, then the ended flag.
  static unsigned ThreadEntry(CThread* pThread);
  // Sets the released flag; true when the worker has ended (or never ran) too.
  bool MarkReleased();
  // Sets the ended flag without a worker; true when the owner has released the object too.
  bool MarkEnded();
  bool IsReleased() const;
  bool IsEnded() const;
  // Called once, by whichever of release and end comes second, on its thread.
  virtual void OnReleasedAndEnded() { delete this; }

 private:
  mutable std::mutex m_lock;
  unsigned m_uFlags = 0;
  kx::platform::CHandle m_hThread;
  std::atomic<unsigned> m_uThreadId{0};
};

}  // namespace KXRV
