// The element-tree fallback of the blocking request: a reply that the system parser refused,
// parsed by the module's own light parser and copied into a document.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"
#include "foundation/xml/dom_types.h"

namespace kx::network {

// True when the text parsed and was copied into doc. No exception leaves it.
bool CopyElementTreeToDocument(const CStringEx& strText, IXMLDOMDocument* doc);

}  // namespace kx::network
