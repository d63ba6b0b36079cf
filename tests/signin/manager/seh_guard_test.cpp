// The guard around the manager's shut-down: a structured exception inside the call ends the call,
// not the host's process.
#include "signin/manager/seh_guard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/no_access_page.h"

namespace {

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
  const kx::test::CNoAccessPage page;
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
