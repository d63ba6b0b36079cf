// The test thread's message loop: run it until a condition holds, waking on messages only.
#pragma once

#include <windows.h>

#include <functional>

namespace kx::test {

// Dispatches the thread's messages (dialog messages included) until done() holds; false when it
// did not within the limit.
bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 10000);

}  // namespace kx::test
