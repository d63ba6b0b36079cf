// The parser's interfaces as this module uses them: the MSXML DOM declarations, the owning pointers
// of nodes and lists, and the two document classes. Include this rather than <msxml2.h>.
#pragma once

#include <windows.h>

#include <msxml2.h>
#include <wrl/client.h>

// MinGW declares these interfaces without their ids; the values are those of the MSXML headers.
__CRT_UUID_DECL(IXMLDOMNode, 0x2933bf80, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMDocument, 0x2933bf81, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMDocument2, 0x2933bf95, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMNodeList, 0x2933bf82, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMAttribute, 0x2933bf85, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMElement, 0x2933bf86, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60)
__CRT_UUID_DECL(IXMLDOMProcessingInstruction, 0x2933bf89, 0x7b36, 0x11d2, 0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98,
                0x3e, 0x60)

// Owning references to parser objects; they release on destruction and never throw.
using IXMLDOMNodePtr = Microsoft::WRL::ComPtr<IXMLDOMNode>;
using IXMLDOMNodeListPtr = Microsoft::WRL::ComPtr<IXMLDOMNodeList>;

namespace kx::xml {

// The version-independent DOMDocument class and the MSXML 3.0 class DOMDocument30. MinGW's import
// libraries lack or misname them, so they are defined here.
extern const CLSID kClsidDomDocument;
extern const CLSID kClsidDomDocument30;

}  // namespace kx::xml
