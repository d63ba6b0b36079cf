#include "network/oauth/session_event_lock.h"

#include <algorithm>

#include "foundation/trace/trace.h"

namespace kx::oauth {

namespace {

constexpr wchar_t kHolderSuffix[] = L"_HOLDER";

// A holder takes its mutex right after the event and no other process of this module keeps it for
// longer than a look, so this wait is short.
constexpr DWORD kMutexWaitMs = 2 * CSessionEventLock::kProbeMs;

bool IsOwned(DWORD dwWait) { return dwWait == WAIT_OBJECT_0 || dwWait == WAIT_ABANDONED; }

}  // namespace

CSessionEventLock::CSessionEventLock(const wchar_t* lpszEventName)
    : m_strName(lpszEventName ? lpszEventName : L"") {
  if (m_strName.empty()) return;
  m_hEvent.Reset(::CreateEventW(nullptr, FALSE, TRUE, m_strName.c_str()));
  if (!m_hEvent) {
    KX_TRACE_ERROR("CSessionEventLock: CreateEvent failed", KX_NAMED("lpszEventName", m_strName),
                   KX_NAMED("dwError", ::GetLastError()));
    return;
  }
  const std::wstring strMutex = m_strName + kHolderSuffix;
  m_hMutex.Reset(::CreateMutexW(nullptr, FALSE, strMutex.c_str()));
  if (!m_hMutex) {
    KX_TRACE_WARNING("CSessionEventLock: CreateMutex failed", KX_NAMED("lpszEventName", m_strName),
                     KX_NAMED("dwError", ::GetLastError()));
  }
}

CSessionEventLock::~CSessionEventLock() { Release(); }

CSessionEventLock::EResult CSessionEventLock::Acquire(DWORD dwTimeoutMs) {
  if (m_bHeld) return EResult::kAcquired;
  if (!m_hEvent) return EResult::kNoEvent;
  const ULONGLONG n64Start = ::GetTickCount64();
  for (;;) {
    DWORD dwSlice = kProbeMs;
    bool bLastSlice = false;
    if (dwTimeoutMs != INFINITE) {
      const ULONGLONG n64Elapsed = ::GetTickCount64() - n64Start;
      const ULONGLONG n64Left = n64Elapsed >= dwTimeoutMs ? 0 : dwTimeoutMs - n64Elapsed;
      dwSlice = static_cast<DWORD>(std::min<ULONGLONG>(dwSlice, n64Left));
      bLastSlice = n64Left <= kProbeMs;
    }
    const DWORD dwWait = ::WaitForSingleObject(m_hEvent.Get(), dwSlice);
    if (dwWait == WAIT_OBJECT_0) {
      TakeMutex();
      m_bHeld = true;
      return EResult::kAcquired;
    }
    if (dwWait != WAIT_TIMEOUT) {
      KX_TRACE_ERROR("CSessionEventLock::Acquire: wait failed", KX_NAMED("lpszEventName", m_strName),
                     KX_NAMED("dwError", ::GetLastError()));
      return EResult::kTimedOut;
    }
    if (HolderDied()) {
      KX_TRACE_WARNING("CSessionEventLock::Acquire: the holder died; taking the event over",
                       KX_NAMED("lpszEventName", m_strName));
      // The event is ours now and must stay taken while we hold it, even if somebody set it.
      ::WaitForSingleObject(m_hEvent.Get(), 0);
      m_bHeld = true;
      return EResult::kTakenOver;
    }
    if (bLastSlice) return EResult::kTimedOut;
  }
}

bool CSessionEventLock::TryAcquire() {
  const EResult result = Acquire(0);
  return result == EResult::kAcquired || result == EResult::kTakenOver;
}

void CSessionEventLock::Release() {
  if (!m_bHeld) return;
  // The mutex goes first: whoever finds it abandoned may rely on the event being held still.
  if (m_bOwnsMutex) {
    ::ReleaseMutex(m_hMutex.Get());
    m_bOwnsMutex = false;
  }
  ::SetEvent(m_hEvent.Get());
  m_bHeld = false;
}

void CSessionEventLock::ReleaseAnyway() {
  if (m_bHeld) {
    Release();
  } else if (m_hEvent) {
    ::SetEvent(m_hEvent.Get());
  }
}

bool CSessionEventLock::HolderDied() {
  if (!m_hMutex) return false;
  const DWORD dwWait = ::WaitForSingleObject(m_hMutex.Get(), 0);
  if (dwWait == WAIT_ABANDONED) {
    m_bOwnsMutex = true;
    return true;
  }
  // Free: the holder is of another module, or is about to take it. Not ours to keep.
  if (dwWait == WAIT_OBJECT_0) ::ReleaseMutex(m_hMutex.Get());
  return false;
}

void CSessionEventLock::TakeMutex() {
  if (!m_hMutex) return;
  m_bOwnsMutex = IsOwned(::WaitForSingleObject(m_hMutex.Get(), kMutexWaitMs));
  if (!m_bOwnsMutex) {
    KX_TRACE_WARNING("CSessionEventLock: holding the event without its mutex",
                     KX_NAMED("lpszEventName", m_strName));
  }
}

}  // namespace kx::oauth
