// The settings under which every document of this module parses outside text. Document's thread.
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"

namespace kx::xml {

// Switches off validation and the resolution of external entities, and makes loads synchronous.
// False when the parser refuses one of them; the text must then not be loaded.
bool PrepareForUntrustedText(IXMLDOMDocument* document) noexcept;

}  // namespace kx::xml
