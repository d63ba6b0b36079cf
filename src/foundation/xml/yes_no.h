// The module's yes/no rule for texts of replies and settings. Any thread.
#pragma once

#include <windows.h>

namespace kx::xml {

// Ignoring letter case: "yes", "true", "t", "y", "1" give TRUE and "no", "false", "f", "n", "0"
// FALSE. Any other text gives its leading decimal integer itself ("2" gives 2, "-1" gives -1, no
// digits 0), so test the result against zero. NULL gives FALSE.
BOOL ParseYesNo(const wchar_t* text) noexcept;

}  // namespace kx::xml
