#include "foundation/xml/dom_diagnostic.h"

#include <windows.h>

namespace kx::xml {

void WriteDomDiagnostic(const char* line) noexcept { ::OutputDebugStringA(line); }

}  // namespace kx::xml
