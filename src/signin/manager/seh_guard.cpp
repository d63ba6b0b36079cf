#include "signin/manager/seh_guard.h"

#include <windows.h>

namespace kx::signin {

// Holds no object with a destructor: clang's clean-up of such objects goes wrong inside __try. Not
// noexcept: a structured exception that reaches a noexcept frame ends the process in terminate
// before this frame's handler runs.
__attribute__((noinline)) bool RunUnderSehGuard(void (*fn)(void*), void* context) {
  __try {
    fn(context);
    return true;
  } __except (EXCEPTION_EXECUTE_HANDLER) {
    return false;
  }
}

}  // namespace kx::signin
