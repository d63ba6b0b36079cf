#include "network/http/ql_xml_reply.h"

#include <comdef.h>

#include "foundation/xml/ql_xml.h"

namespace kx::network {

bool CopyElementTreeToDocument(const CStringEx& strText, IXMLDOMDocument* doc) {
  try {
    CQLXML tree;
    tree.LoadXML(strText);
    return tree.SaveToDOM(doc, nullptr) == 1;
  } catch (...) {
    ::OutputDebugStringW(L"Exception CTvoQL3URLObject::GetBSTRFromQLXML: CQLXML SaveToDOM FAILED!\n");
    return false;
  }
}

}  // namespace kx::network
