#include "network/http/http_thread.h"

#include <exception>

#include "foundation/system/detached_worker.h"
#include "foundation/trace/trace.h"

namespace KXRV {

bool CThread::Start() noexcept {
  try {
    DWORD dwThreadId = 0;
    m_hThread = kx::system::StartDetachedWorkerThread([this] { ThreadEntry(this); }, &dwThreadId);
    m_uThreadId = dwThreadId;
    return true;
  } catch (const std::exception& e) {
    KX_TRACE_ERROR("KXRV::CThread::Start: no worker thread", KX_NAMED("what", e.what()));
    if (MarkEnded()) OnReleasedAndEnded();
    return false;
  }
}

unsigned CThread::ThreadEntry(CThread* pThread) {
  const unsigned result = pThread->Run();
  pThread->m_uThreadId = 0;
  if (pThread->MarkEnded()) pThread->OnReleasedAndEnded();
  return result;
}

bool CThread::MarkReleased() {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_uFlags |= kReleased;
  return (m_uFlags & kEnded) != 0;
}

bool CThread::MarkEnded() {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_uFlags |= kEnded;
  return (m_uFlags & kReleased) != 0;
}

bool CThread::IsReleased() const {
  const std::lock_guard<std::mutex> lock(m_lock);
  return (m_uFlags & kReleased) != 0;
}

bool CThread::IsEnded() const {
  const std::lock_guard<std::mutex> lock(m_lock);
  return (m_uFlags & kEnded) != 0;
}

}  // namespace KXRV
