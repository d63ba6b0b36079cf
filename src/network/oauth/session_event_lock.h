// CSessionEventLock: a named auto-reset event (initially signalled) used as a binary lock that all
// processes of the session share: waiting takes it, setting it gives it back. Other modules of the
// suite take the same events by name, so the events and their names stay as they are.
//
// A process that dies while it holds such an event would block every other one for ever. This
// module therefore holds a named mutex beside each event it holds (the event's name followed by
// "_HOLDER"): it takes the mutex after the event and gives it back before the event. A mutex whose
// owner dies is reported as abandoned to the next process that asks for it, so a waiter that finds
// the holder's mutex abandoned knows that the event will never be given back and takes it over.
// Waiters look every kProbeMs; a holder of another module holds no mutex and is simply waited for,
// up to the time-out.
//
// One object is used by one thread at a time, and the thread that took the lock gives it back
// (the mutex belongs to a thread). The destructor gives back a lock that is still held.
#pragma once

#include <windows.h>

#include <string>

#include "platform/unique_resource.h"

namespace kx::oauth {

class CSessionEventLock {
 public:
  enum class EResult {
    kAcquired,   // the event was given back by its holder and is ours now
    kTakenOver,  // its holder died while holding it; it is ours now
    kTimedOut,   // still held by somebody else after the time-out
    kNoEvent,    // the event could not be created: nothing is held
  };

  // How often a waiter looks whether the holder is still alive.
  static constexpr DWORD kProbeMs = 500;

  explicit CSessionEventLock(const wchar_t* lpszEventName);
  ~CSessionEventLock();
  CSessionEventLock(const CSessionEventLock&) = delete;
  CSessionEventLock& operator=(const CSessionEventLock&) = delete;

  // Waits up to dwTimeoutMs (INFINITE: without limit) for the event.
  EResult Acquire(DWORD dwTimeoutMs);
  // Takes the event only when nobody holds it, or its holder has died; does not wait.
  bool TryAcquire();
  // Gives a held event back; does nothing when it is not held.
  void Release();
  // Sets the event whether or not it is held here: for a waiter that gave up waiting and went on
  // all the same, which then frees the event for everybody when it is done.
  void ReleaseAnyway();

  bool IsHeld() const noexcept { return m_bHeld; }
  bool HasEvent() const noexcept { return m_hEvent.IsValid(); }

 private:
  // True when the holder's mutex was abandoned; the mutex is then ours.
  bool HolderDied();
  void TakeMutex();

  std::wstring m_strName;
  kx::platform::CHandle m_hEvent;
  kx::platform::CHandle m_hMutex;
  bool m_bHeld = false;
  bool m_bOwnsMutex = false;
};

}  // namespace kx::oauth
