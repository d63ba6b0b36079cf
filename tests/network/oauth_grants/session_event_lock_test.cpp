#include "network/oauth/session_event_lock.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/unique_resource.h"

namespace {

using kx::oauth::CSessionEventLock;
using EResult = CSessionEventLock::EResult;

std::wstring UniqueEventName() {
  return L"KX_TEST_SESSION_LOCK_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
         std::to_wstring(::GetTickCount64()) + L"_" + std::to_wstring(::GetCurrentThreadId());
}

// Takes the lock on a thread of its own and keeps it until told to give it back or to end
// without giving it back.
class CHolderThread {
 public:
  explicit CHolderThread(const std::wstring& name) : m_strName(name) {
    m_hThread = ::CreateThread(nullptr, 0, &CHolderThread::Main, this, 0, nullptr);
    ::WaitForSingleObject(m_hHeld, INFINITE);
  }
  ~CHolderThread() {
    Let(false);
    ::CloseHandle(m_hThread);
    ::CloseHandle(m_hHeld);
    ::CloseHandle(m_hGo);
  }
  CHolderThread(const CHolderThread&) = delete;
  CHolderThread& operator=(const CHolderThread&) = delete;

  // Gives the lock back, or dies holding it; waits for the thread to end.
  void Let(bool bDie) {
    if (m_bLet) return;
    m_bLet = true;
    m_bDie = bDie;
    ::SetEvent(m_hGo);
    ::WaitForSingleObject(m_hThread, INFINITE);
  }
  EResult Result() const { return m_result; }

 private:
  static DWORD WINAPI Main(void* pParam) {
    auto* self = static_cast<CHolderThread*>(pParam);
    auto* lock = new CSessionEventLock(self->m_strName.c_str());
    self->m_result = lock->Acquire(10000);
    ::SetEvent(self->m_hHeld);
    ::WaitForSingleObject(self->m_hGo, INFINITE);
    // A thread that ends holding the lock leaves its mutex abandoned, as a killed process does.
    if (!self->m_bDie) delete lock;
    return 0;
  }

  std::wstring m_strName;
  HANDLE m_hHeld = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE m_hGo = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE m_hThread = nullptr;
  bool m_bLet = false;
  bool m_bDie = false;
  EResult m_result = EResult::kNoEvent;
};

TEST(SessionEventLockTest, AWaiterGetsTheLockWhenTheHolderGivesItBack) {
  const std::wstring name = UniqueEventName();
  CHolderThread holder(name);
  ASSERT_EQ(holder.Result(), EResult::kAcquired);

  CSessionEventLock waiter(name.c_str());
  EXPECT_FALSE(waiter.TryAcquire());
  std::thread release([&holder] { holder.Let(false); });
  EXPECT_EQ(waiter.Acquire(30000), EResult::kAcquired);
  release.join();
  EXPECT_TRUE(waiter.IsHeld());

  waiter.Release();
  CSessionEventLock next(name.c_str());
  EXPECT_TRUE(next.TryAcquire());
}

TEST(SessionEventLockTest, AHolderThatDiedIsTakenOverOnce) {
  const std::wstring name = UniqueEventName();
  CHolderThread holder(name);
  ASSERT_EQ(holder.Result(), EResult::kAcquired);
  holder.Let(true);

  CSessionEventLock first(name.c_str());
  CSessionEventLock second(name.c_str());
  EXPECT_EQ(first.Acquire(30000), EResult::kTakenOver);
  // Taken over, the lock is held as firmly as one given back.
  EXPECT_FALSE(second.TryAcquire());
  first.Release();
  EXPECT_EQ(second.Acquire(30000), EResult::kAcquired);
}

TEST(SessionEventLockTest, AHolderWithoutTheMutexIsWaitedForUntilTheTimeOut) {
  // Another module of the suite takes the event alone.
  const std::wstring name = UniqueEventName();
  const kx::platform::CHandle hEvent(::CreateEventW(nullptr, FALSE, TRUE, name.c_str()));
  ASSERT_EQ(::WaitForSingleObject(hEvent.Get(), 0), WAIT_OBJECT_0);

  CSessionEventLock waiter(name.c_str());
  EXPECT_EQ(waiter.Acquire(3 * CSessionEventLock::kProbeMs), EResult::kTimedOut);
  EXPECT_FALSE(waiter.IsHeld());

  // A waiter that went on without the event frees it for everybody.
  waiter.ReleaseAnyway();
  EXPECT_EQ(::WaitForSingleObject(hEvent.Get(), 0), WAIT_OBJECT_0);
}

}  // namespace
