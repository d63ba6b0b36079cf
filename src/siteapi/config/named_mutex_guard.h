// A named kernel mutex shared with the other processes and modules of the suite, waited for with a
// bounded wait. A mutex that a crashed holder abandoned counts as acquired. The name is used as
// given, in the session's own namespace.
//
// A holder and its scoped lock belong to one thread (a mutex is owned by the thread that waited).
// Waiting again on the same thread while holding it nests, as kernel mutexes do.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/unique_resource.h"

class NamedMutexGuard {
 public:
  // Creates or opens the mutex without taking it. The wait is the deployment's mutex wait in whole
  // seconds (at least one).
  explicit NamedMutexGuard(LPCWSTR lpszName);
  NamedMutexGuard(const NamedMutexGuard&) = delete;
  NamedMutexGuard& operator=(const NamedMutexGuard&) = delete;
  ~NamedMutexGuard() = default;

  // True when the mutex was taken (signalled or abandoned) within the wait; false on time-out,
  // failure, or without a handle.
  bool wait();
  // True when the calling thread held the mutex and released it.
  bool release();
  bool hasHandle() const noexcept { return m_hMutex.IsValid(); }

 private:
  kx::platform::CHandle m_hMutex;  // empty when creation failed
  uint64_t m_ullWaitSeconds;
};

// Takes the mutex for the scope: waits at construction, releases at destruction when it was taken.
class NamedMutexScopedLock {
 public:
  explicit NamedMutexScopedLock(NamedMutexGuard* pGuard);
  NamedMutexScopedLock(const NamedMutexScopedLock&) = delete;
  NamedMutexScopedLock& operator=(const NamedMutexScopedLock&) = delete;
  ~NamedMutexScopedLock();

  bool locked() const noexcept { return m_bLocked; }

 private:
  NamedMutexGuard* m_pGuard;
  bool m_bLocked;
};
