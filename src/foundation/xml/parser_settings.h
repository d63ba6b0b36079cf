// The settings under which every document of this module parses outside text. Document's thread.
#pragma once

#include <windows.h>

#include <string_view>

#include "foundation/xml/dom_types.h"

namespace kx::xml {

// Switches off validation and the resolution of external entities, prohibits document type
// declarations, and makes loads synchronous. False when the parser refuses one of them; the text
// must then not be loaded.
bool PrepareForUntrustedText(IXMLDOMDocument* document) noexcept;

// After a load that succeeded: true when the document nevertheless carries a document type
// declaration (a parser that ignores the prohibition took it). The document is then emptied, and
// the load counts as failed.
bool DropDocumentType(IXMLDOMDocument* document) noexcept;

// False when the text opens with an XML declaration whose version number is longer than any
// version of XML can be: some parsers overrun their buffer on one, so such a text is not loaded.
// Bytes with a UTF-16 byte-order mark are read as UTF-16.
bool HasPlausibleDeclaration(std::wstring_view text) noexcept;
bool HasPlausibleDeclaration(std::string_view bytes) noexcept;

}  // namespace kx::xml
