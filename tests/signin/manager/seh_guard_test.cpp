// The guard around the manager's shut-down: a structured exception inside the call ends the call,
// not the host's process.
#include "signin/manager/seh_guard.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// A reserved page that is never committed: touching it raises an access violation.
class CNoAccessPage {
 public:
  CNoAccessPage() : m_page(::VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS)) {}
  ~CNoAccessPage() {
    if (m_page != nullptr) ::VirtualFree(m_page, 0, MEM_RELEASE);
  }
  CNoAccessPage(const CNoAccessPage&) = delete;
  CNoAccessPage& operator=(const CNoAccessPage&) = delete;
  void* Get() const { return m_page; }

 private:
  void* m_page;
};

struct Call {
  void* target = nullptr;
  bool entered = false;
};

void WriteThrough(void* context) {
  auto* call = static_cast<Call*>(context);
  call->entered = true;
  *static_cast<volatile int*>(call->target) = 1;
}

TEST(SehGuard, AFaultInsideTheCallEndsTheCallAndIsReportedAsFalse) {
  const CNoAccessPage page;
  ASSERT_NE(page.Get(), nullptr);
  Call call{page.Get()};
  EXPECT_FALSE(kx::signin::RunUnderSehGuard(&WriteThrough, &call));
  EXPECT_TRUE(call.entered);
}

TEST(SehGuard, ACallThatReturnsIsReportedAsTrue) {
  int target = 0;
  Call call{&target};
  EXPECT_TRUE(kx::signin::RunUnderSehGuard(&WriteThrough, &call));
  EXPECT_EQ(target, 1);
}

}  // namespace
