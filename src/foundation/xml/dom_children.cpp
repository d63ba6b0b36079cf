/*
 * Copies a node's child links into a vector and reads node types, so that callers can alter the
 * tree while they iterate.
 */
#include "foundation/xml/dom_children.h"

namespace kx::xml {

bool SnapshotChildren(IXMLDOMNode* node, std::vector<IXMLDOMNodePtr>& children) {
  children.clear();
  IXMLDOMNodePtr child;
  // A childless node gives a null child here: true with an empty list.
  if (FAILED(node->get_firstChild(&child))) return false;
  while (child) {
    IXMLDOMNodePtr next;
    if (FAILED(child->get_nextSibling(&next))) return false;
    children.push_back(std::move(child));
    child = std::move(next);
  }
  return true;
}

DOMNodeType NodeTypeOf(IXMLDOMNode* node) noexcept {
  DOMNodeType type = NODE_INVALID;
  if (!node || FAILED(node->get_nodeType(&type))) return NODE_INVALID;
  return type;
}

}  // namespace kx::xml
