/*
 * Passes narrow and wide lines unchanged to the debugger through the matching OutputDebugString
 * call.
 */
#include "foundation/xml/dom_diagnostic.h"

#include <windows.h>

namespace kx::xml {

void WriteDomDiagnostic(const char* line) noexcept { ::OutputDebugStringA(line); }

void WriteDomDiagnostic(const wchar_t* line) noexcept { ::OutputDebugStringW(line); }

}  // namespace kx::xml
