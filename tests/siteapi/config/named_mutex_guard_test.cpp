#include "siteapi/config/named_mutex_guard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr wchar_t kName[] = L"kxTestNamedMutexGuard";

// Whether another thread can take the mutex at once (and gives it back).
bool FreeForOthers() {
  bool bTaken = false;
  std::thread([&] {
    HANDLE h = ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kName);
    if (!h) return;
    const DWORD result = ::WaitForSingleObject(h, 0);
    bTaken = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    if (bTaken) ::ReleaseMutex(h);
    ::CloseHandle(h);
  }).join();
  return bTaken;
}

TEST(NamedMutexGuard, ScopedLockHoldsTheMutexForItsScope) {
  NamedMutexGuard guard(kName);
  ASSERT_TRUE(guard.hasHandle());
  {
    NamedMutexScopedLock lock(&guard);
    EXPECT_TRUE(lock.locked());
    EXPECT_FALSE(FreeForOthers());
  }
  EXPECT_TRUE(FreeForOthers());
  EXPECT_FALSE(guard.release());  // not held any more
}

TEST(NamedMutexGuard, AnAbandonedMutexCountsAsAcquired) {
  NamedMutexGuard guard(kName);
  std::thread([] {
    NamedMutexGuard holder(kName);
    ASSERT_TRUE(holder.wait());
    // The thread ends holding it.
  }).join();
  EXPECT_TRUE(guard.wait());
  EXPECT_TRUE(guard.release());
}

TEST(NamedMutexGuard, WithoutAHandleNothingIsAcquired) {
  NamedMutexGuard guard(L"Bad\\Name\\Of\\A\\Mutex");  // a namespace that does not exist
  EXPECT_FALSE(guard.hasHandle());
  EXPECT_FALSE(guard.wait());
  EXPECT_FALSE(guard.release());
  NamedMutexScopedLock lock(&guard);
  EXPECT_FALSE(lock.locked());
}

}  // namespace
