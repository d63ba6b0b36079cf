// The diagnostic lines of CMSDom, written straight to the debugger output. Any thread.
#pragma once

#include "foundation/xml/ms_dom_edition.h"

namespace kx::xml {

// Writes the line exactly as given, in one call.
void WriteDomDiagnostic(const char* line) noexcept;
// A line that carries a text of the document.
void WriteDomDiagnostic(const wchar_t* line) noexcept;

// Lines that only the reply edition writes.
template <DomEdition E>
void WriteReplyDiagnostic(const char* line) noexcept {
  if constexpr (E == DomEdition::Reply) WriteDomDiagnostic(line);
}

}  // namespace kx::xml
