// Walking the children of a node by sibling, which stays linear on parsers whose indexed access
// to a child list counts from its start. Document's thread.
#pragma once

#include <windows.h>

#include <vector>

#include "foundation/xml/dom_types.h"

namespace kx::xml {

// The direct children of node in order, taken before the caller changes anything. False when the
// parser fails to give one of them (the children before it are in the list).
bool SnapshotChildren(IXMLDOMNode* node, std::vector<IXMLDOMNodePtr>& children);

// The node's type, NODE_INVALID when the parser gives none.
DOMNodeType NodeTypeOf(IXMLDOMNode* node) noexcept;

}  // namespace kx::xml
