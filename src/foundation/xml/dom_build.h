// Building blocks of the CMSDom editing operations: owner documents, new elements without
// namespace, attributes set in place, numbers as texts. Document's thread.
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"
#include "platform/bstr.h"

namespace kx::xml {

// The document that owns node; null for a document itself or a node that lacks one.
Microsoft::WRL::ComPtr<IXMLDOMDocument> OwnerDocument(IXMLDOMNode* node) noexcept;

// A new element of that qualified name without namespace URI, attached nowhere. The parser's code
// when it is refused, E_FAIL when it gives none.
HRESULT NewElement(IXMLDOMDocument* document, BSTR name, IXMLDOMNodePtr& element) noexcept;

// Sets the attribute through its existing node when there is one: some parsers add a second
// attribute of the same name when setAttribute meets one that came from the parsed text.
HRESULT SetAttributeInPlace(IXMLDOMElement* element, BSTR name, const VARIANT& value) noexcept;

// The number as the module writes it into documents: "%d", "%f" (six decimals) or "%I64d".
// A NULL text when memory runs out.
kx::platform::CComBSTR NumberText(long value);
kx::platform::CComBSTR NumberText(double value);
kx::platform::CComBSTR NumberText(__int64 value);

}  // namespace kx::xml
