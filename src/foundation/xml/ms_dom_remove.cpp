/*
 * Detaches nodes and attributes from an MSXML document. Removal by list or by path ends in
 * RemoveSingleNode, which asks the node for its own parent; the path forms select first and pass
 * the result to the list form. RemoveAllChildNodes works on the parent directly, and attributes
 * are removed through their element. There is no rollback: when a step fails, the nodes removed
 * before it stay removed.
 */
#include "foundation/xml/ms_dom_remove.h"

#include <new>

#include "foundation/text/conversions.h"
#include "foundation/xml/dom_diagnostic.h"
#include "foundation/xml/dom_query.h"

namespace kx::xml {
namespace {

using kx::platform::CComBSTR;
using Microsoft::WRL::ComPtr;

}  // namespace

template <DomEdition E>
HRESULT CMSDomRemoveOps<E>::RemoveSingleNode(IUnknown* node) {
  if (!node) {
    WriteDomDiagnostic("CMSDom::RemoveSingleNode: Invalid Argument\n");
    return E_INVALIDARG;
  }
  const ComPtr<IXMLDOMNode> target = QueryAs<IXMLDOMNode>(node);
  if (!target) {
    WriteDomDiagnostic("CMSDom::RemoveSingleNode: Failed to get IXMLDOMNodePtr\n");
    return E_FAIL;
  }
  ComPtr<IXMLDOMNode> parent;
  // A missing parent can be reported as a success code with a null pointer, so both are tested.
  // The document node, an attribute and a node that is already detached end here.
  if (FAILED(target->get_parentNode(&parent)) || !parent) {
    WriteDomDiagnostic("CMSDom::RemoveSingleNode: Failed to get parent IXMLDOMNodePtr\n");
    return E_FAIL;
  }
  ComPtr<IXMLDOMNode> removed;
  if (FAILED(parent->removeChild(target.Get(), &removed))) {
    WriteDomDiagnostic("CMSDom::RemoveSingleNode: Failed to remove child node\n");
    return E_FAIL;
  }
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomRemoveOps<E>::RemoveNodes(IUnknown* list) {
  if (!list) {
    WriteDomDiagnostic("CMSDom::RemoveNodes: Invalid Argument\n");
    return E_INVALIDARG;
  }
  const ComPtr<IXMLDOMNodeList> nodes = QueryAs<IXMLDOMNodeList>(list);
  if (!nodes) {
    WriteDomDiagnostic("CMSDom::RemoveNodes: Failed to get nodelist\n");
    return E_FAIL;
  }
  long count = 0;
  // A selection of three nodes keeps its length of 3, and indexes 0, 1 and 2 remove them all. In a
  // live child list a, b, c, removing a moves b to index 0, so index 1 removes c and the walk ends
  // with b left. RemoveAllChildNodes is the call for emptying a node.
  for (long i = 0; SUCCEEDED(nodes->get_length(&count)) && i < count; ++i) {
    ComPtr<IXMLDOMNode> item;
    if (FAILED(nodes->get_item(i, &item)) || !item) {
      WriteReplyDiagnostic<E>("CMSDom::RemoveNodes: Failed to get one node\n");
      return E_FAIL;
    }
    if (FAILED(RemoveSingleNode(item.Get()))) {
      WriteDomDiagnostic("CMSDom::RemoveNodes: Failed to remove one node\n");
      return E_FAIL;
    }
  }
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomRemoveOps<E>::RemoveNodes(IUnknown* node, const wchar_t* path) {
  if (!node || !path) {
    WriteDomDiagnostic("CMSDom::RemoveNodes: Invalid Argument\n");
    return E_INVALIDARG;
  }
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) {
    WriteDomDiagnostic("CMSDom::RemoveNodes: Failed to get parent node\n");
    return E_FAIL;
  }
  const CComBSTR query(path);
  if (!query.Get()) return E_OUTOFMEMORY;
  ComPtr<IXMLDOMNodeList> selected;
  if (FAILED(from->selectNodes(query, &selected)) || !selected) {
    WriteReplyDiagnostic<E>("CMSDom::RemoveNodes: Failed to get child nodelist\n");
    return E_FAIL;
  }
  // An empty selection passes as S_OK. A match nested inside another match still has its own
  // parent after the outer one is detached, so both are removed.
  const HRESULT hr = RemoveNodes(selected.Get());
  if (FAILED(hr)) {
    WriteDomDiagnostic("CMSDom::RemoveNodes: Failed to remove child nodelist\n");
    return hr;
  }
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomRemoveOps<E>::RemoveNodes(IUnknown* node, const char* path) {
  try {
    // The converted text belongs to wide, which must outlive the call that reads it.
    const CAnsiToWide wide(path);
    return RemoveNodes(node, wide.Get());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

template <DomEdition E>
HRESULT CMSDomRemoveOps<E>::RemoveAllChildNodes(IUnknown* node) {
  const ComPtr<IXMLDOMNode> parent = QueryAs<IXMLDOMNode>(node);
  if (!parent) {
    WriteDomDiagnostic("CMSDom::RemoveAllChildNodes: can not get IXMLDOMNode!\n");
    return E_POINTER;
  }
  ComPtr<IXMLDOMNodeList> children;
  if (FAILED(parent->get_childNodes(&children)) || !children) {
    WriteReplyDiagnostic<E>("CMSDom::RemoveAllChildNodes: can not get childnodes list!\n");
    return E_FAIL;
  }
  // From the last child: the list is live, and removing from its end leaves the other indexes.
  // Walking by sibling keeps a long list linear on parsers whose indexed access counts from the
  // start.
  ComPtr<IXMLDOMNode> child;
  // A node without children gives a null child; the loop then does not run and the result is S_OK.
  if (FAILED(parent->get_lastChild(&child))) {
    WriteDomDiagnostic("CMSDom::RemoveAllChildNodes: get_item failed!\n");
    return E_FAIL;
  }
  while (child) {
    ComPtr<IXMLDOMNode> previous;
    // Read before the removal, because a detached node no longer has siblings to walk to.
    if (FAILED(child->get_previousSibling(&previous))) {
      WriteDomDiagnostic("CMSDom::RemoveAllChildNodes: get_item failed!\n");
      return E_FAIL;
    }
    ComPtr<IXMLDOMNode> removed;
    if (FAILED(parent->removeChild(child.Get(), &removed))) {
      WriteDomDiagnostic("CMSDom::RemoveAllChildNodes: raw_removeChild FAILED!\n");
      return E_FAIL;
    }
    child = std::move(previous);
  }
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomRemoveOps<E>::RemoveNodeAttribute(IUnknown* node, const wchar_t* name)
  requires kGeneral
{
  if (!node || !name) return E_INVALIDARG;
  const ComPtr<IXMLDOMElement> element = QueryAs<IXMLDOMElement>(node);
  if (!element) return E_POINTER;
  const CComBSTR attribute(name);
  if (!attribute.Get()) return E_OUTOFMEMORY;
  ComPtr<IXMLDOMAttribute> existing;
  // An absent attribute is answered with S_FALSE, which FAILED would not catch, hence the
  // comparison with S_OK.
  if (element->getAttributeNode(attribute, &existing) != S_OK || !existing) return E_FAIL;
  // Released before the removal: some parsers free the attribute's node with it.
  existing.Reset();
  if (FAILED(element->removeAttribute(attribute))) return E_FAIL;
  // Asked again because an attribute with a default value in the document type can come back after
  // its removal; that counts as E_FAIL.
  return element->getAttributeNode(attribute, &existing) == S_OK ? E_FAIL : S_OK;
}

template <DomEdition E>
HRESULT CMSDomRemoveOps<E>::RemoveNodeAttribute(IUnknown* node, CComBSTR name)
  requires kGeneral
{
  return RemoveNodeAttribute(node, static_cast<const wchar_t*>(name.Get()));
}

// RemoveNodeAttribute is constrained to kGeneral, so this instantiation contains it and the Reply
// one does not.
template class CMSDomRemoveOps<DomEdition::General>;
template class CMSDomRemoveOps<DomEdition::Reply>;

}  // namespace kx::xml
