// What the window tests add to the shared message loop (support/pump/message_pump.h): their loop
// ends at a WM_QUIT and leaves it queued, so that a test sees a quit request that the code under
// test let through; and a way to make window creation fail.
#pragma once

#include <windows.h>

#include "support/pump/message_pump.h"

namespace kx::test {

inline constexpr PumpOptions kEndAtQuit{.endAtQuit = true};

// While it lives, windows created on this thread fail to be created (a CBT hook refuses them).
class CRefuseWindowCreation {
 public:
  CRefuseWindowCreation();
  ~CRefuseWindowCreation();
  CRefuseWindowCreation(const CRefuseWindowCreation&) = delete;
  CRefuseWindowCreation& operator=(const CRefuseWindowCreation&) = delete;
  bool IsActive() const { return m_hHook != nullptr; }

 private:
  HHOOK m_hHook;
};

}  // namespace kx::test
