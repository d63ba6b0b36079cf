// Finding elements by qualified tag name, alike on every parser. Document's thread.
//
// The parser's own getElementsByTagName matches local names on some systems and qualified names on
// others; a selection of "//" and the name matches qualified names as written on all of them.
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"

namespace kx::xml {

// True for "*" and for an XML name (letters, digits, '_', '-', '.', ':', not starting with a digit,
// '-', '.' or ':'), so that a tag can never act as a selection expression.
bool IsTagName(const wchar_t* tag) noexcept;

// The elements of the whole document whose qualified name equals tag ("*": all), in document
// order. S_FALSE and no list for a tag that is no name, which no element can carry.
HRESULT SelectElementsByTag(IXMLDOMDocument* document, const wchar_t* tag, IXMLDOMNodeListPtr& list) noexcept;

}  // namespace kx::xml
