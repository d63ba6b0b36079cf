#include "siteapi/config/named_mutex_guard.h"

#include <kxsso/settings.h>

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr uint64_t kWaitSeconds =
    kx::settings::kMutexWaitMs < kMillisecondsPerSecond
        ? 1
        : (kx::settings::kMutexWaitMs + kMillisecondsPerSecond - 1) / kMillisecondsPerSecond;

}  // namespace

NamedMutexGuard::NamedMutexGuard(LPCWSTR lpszName)
    : m_hMutex(::CreateMutexW(nullptr, FALSE, lpszName)), m_ullWaitSeconds(kWaitSeconds) {}

bool NamedMutexGuard::wait() {
  if (!m_hMutex) return false;
  const DWORD dwResult =
      ::WaitForSingleObject(m_hMutex.Get(), static_cast<DWORD>(m_ullWaitSeconds * kMillisecondsPerSecond));
  return dwResult == WAIT_OBJECT_0 || dwResult == WAIT_ABANDONED;
}

bool NamedMutexGuard::release() {
  if (!m_hMutex) return false;
  return ::ReleaseMutex(m_hMutex.Get()) != FALSE;
}

NamedMutexScopedLock::NamedMutexScopedLock(NamedMutexGuard* pGuard)
    : m_pGuard(pGuard), m_bLocked(pGuard && pGuard->wait()) {}

NamedMutexScopedLock::~NamedMutexScopedLock() {
  if (m_bLocked && m_pGuard->hasHandle()) m_pGuard->release();
}
