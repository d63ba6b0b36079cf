// Runs a call under a structured exception guard. Any thread.
#pragma once

namespace kx::signin {

// Calls fn(context); false when a structured exception ended it (the exception is swallowed).
// fn must not let a C++ exception escape.
bool RunUnderSehGuard(void (*fn)(void*), void* context);

}  // namespace kx::signin
