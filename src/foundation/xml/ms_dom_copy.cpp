/*
 * Copies nodes, child lists and whole documents. CloneNode and MapAllChildNodes rely on the
 * parser's deep cloneNode, which keeps namespaces, while MapAllChildNodesIgnoreNS rebuilds each
 * child through CopyChildNodeByDeep and CopyNodeAttributes, by qualified name and without the
 * default namespace declaration. Both mapping operations first take the source's children into a
 * vector through ChildrenToMap and append to the target afterwards. ReplaceChildNodes finds or
 * creates a destination and then fills it with MapAllChildNodes. CloneDocument goes by way of the
 * document's text.
 */
#include "foundation/xml/ms_dom_copy.h"

#include <cwchar>
#include <new>
#include <vector>

#include "foundation/xml/dom_build.h"
#include "foundation/xml/dom_children.h"
#include "foundation/xml/dom_diagnostic.h"
#include "foundation/xml/dom_query.h"
#include "foundation/xml/ms_dom.h"
#include "platform/variant.h"

namespace kx::xml {
namespace {

using kx::platform::CComBSTR;
using kx::platform::CComVariant;
using Microsoft::WRL::ComPtr;

constexpr wchar_t kDefaultNamespaceAttribute[] = L"xmlns";

// Appends a new text node with the text of source to parent.
HRESULT AppendTextCopy(IXMLDOMNode* source, IXMLDOMNode* parent) {
  // The new node is made by the document that owns parent, not by the source's. A parent that is
  // itself a document has no owner here, so the result is E_FAIL and no text is added.
  const ComPtr<IXMLDOMDocument> document = OwnerDocument(parent);
  CComBSTR text;
  if (!document || FAILED(source->get_text(text.Put()))) return E_FAIL;
  ComPtr<IXMLDOMText> copy;
  if (FAILED(document->createTextNode(text.Get() ? text.Get() : const_cast<BSTR>(L""), &copy)) || !copy)
    return E_FAIL;
  IXMLDOMNodePtr appended;
  return SUCCEEDED(parent->appendChild(copy.Get(), &appended)) ? S_OK : E_FAIL;
}

}  // namespace

// The clone is deep and has no parent; the caller places it. An object that is not a node gives
// E_POINTER, the same code as a null argument.
template <DomEdition E>
HRESULT CMSDomCopyOps<E>::CloneNode(IUnknown* node, IUnknown** clone) {
  if (!node || !clone) {
    WriteDomDiagnostic("CMSDom::CloneNode: input para is NULL!\n");
    return E_POINTER;
  }
  const ComPtr<IXMLDOMNode> source = QueryAs<IXMLDOMNode>(node);
  if (!source) {
    WriteDomDiagnostic("CMSDom::CloneNode: can not get Src IXMLDOMNode!\n");
    return E_POINTER;
  }
  IXMLDOMNodePtr copy;
  if (FAILED(source->cloneNode(VARIANT_TRUE, &copy)) || !copy) return E_FAIL;
  return HandOut(copy.Get(), clone);
}

// Works on the text, so the copy shares no nodes with the source, and node pointers into the
// source do not carry over to it.
template <DomEdition E>
HRESULT CMSDomCopyOps<E>::CloneDocument(IUnknown* doc, IUnknown** copy) {
  if (!doc || !copy) {
    WriteDomDiagnostic("CMSDom::CloneDocument: input para is NULL!\n");
    return E_POINTER;
  }
  // The copy is the source's text loaded anew, so a source without text has no copy.
  CComBSTR xml;
  CMSDomT<E>::GetXML(doc, xml.Put());
  ComPtr<IUnknown> created;
  if (FAILED(CMSDomT<E>::MSDomCreate(std::move(xml), &created))) {
    WriteDomDiagnostic("CMSDom::CloneDocument: MSDomCreate FAILED!\n");
    return E_FAIL;
  }
  if (!created) {
    WriteDomDiagnostic("CMSDom::CloneDocument: Create new dom failed!\n");
    return E_FAIL;
  }
  *copy = created.Detach();
  return S_OK;
}

namespace {

// The children of source, for the two mapping operations: E_FAIL when source gives no child list;
// otherwise S_OK, with *missing set when the walk stopped at a child the parser did not give (the
// children before it are in the list).
HRESULT ChildrenToMap(IXMLDOMNode* source, std::vector<IXMLDOMNodePtr>& children, bool* missing) {
  // The list serves only as a test that source can give one; the children themselves are walked by
  // sibling below.
  ComPtr<IXMLDOMNodeList> list;
  if (FAILED(source->get_childNodes(&list)) || !list) return E_FAIL;
  try {
    *missing = !SnapshotChildren(source, children);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace

template <DomEdition E>
HRESULT CMSDomCopyOps<E>::MapAllChildNodes(IUnknown* dst, IUnknown* src) {
  const ComPtr<IXMLDOMNode> target = QueryAs<IXMLDOMNode>(dst);
  const ComPtr<IXMLDOMNode> source = QueryAs<IXMLDOMNode>(src);
  if (!target || !source) {
    WriteDomDiagnostic("CMSDom::MapAllChildNodes: can not get IXMLDOMNode!\n");
    return E_INVALIDARG;
  }
  // Taken first, so that copying a node into itself ends.
  std::vector<IXMLDOMNodePtr> children;
  bool bMissing = false;
  // E_FAIL from here means that source gave no child list. A source with an empty child list
  // passes, appends nothing and ends in S_OK.
  if (const HRESULT hr = ChildrenToMap(source.Get(), children, &bMissing); FAILED(hr)) {
    if (hr == E_FAIL)
      WriteReplyDiagnostic<E>("CMSDom::MapAllChildNodes: No child nodes, not need append node!\n");
    return hr;
  }
  for (const IXMLDOMNodePtr& child : children) {
    IXMLDOMNodePtr copy;
    // A child that cannot be cloned is left out and the rest go on, whereas a refused append ends
    // the operation with the earlier copies in place.
    if (FAILED(child->cloneNode(VARIANT_TRUE, &copy)) || !copy) continue;
    IXMLDOMNodePtr appended;
    if (FAILED(target->appendChild(copy.Get(), &appended))) {
      WriteDomDiagnostic("CMSDom::MapAllChildNodes: appendChild failed!\n");
      return E_FAIL;
    }
  }
  // The children before the missing one stay copied.
  if (bMissing) {
    WriteDomDiagnostic("CMSDom::MapAllChildNodes: get_item failed!\n");
    return E_FAIL;
  }
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomCopyOps<E>::MapAllChildNodesIgnoreNS(IUnknown* dst, IUnknown* src)
  requires kGeneral
{
  const ComPtr<IXMLDOMNode> target = QueryAs<IXMLDOMNode>(dst);
  const ComPtr<IXMLDOMNode> source = QueryAs<IXMLDOMNode>(src);
  if (!target || !source) {
    WriteDomDiagnostic("CMSDom::MapAllChildNodesIgnoreNS: can not get IXMLDOMNode!\n");
    return E_INVALIDARG;
  }
  std::vector<IXMLDOMNodePtr> children;
  bool bMissing = false;
  if (const HRESULT hr = ChildrenToMap(source.Get(), children, &bMissing); FAILED(hr)) return hr;
  // The result of each copy is dropped: a child that cannot be rebuilt neither stops its siblings
  // nor changes the result.
  for (const IXMLDOMNodePtr& child : children) CopyChildNodeByDeep(child.Get(), target.Get());
  if (bMissing) {
    WriteDomDiagnostic("CMSDom::MapAllChildNodesIgnoreNS: get_item failed!\n");
    return E_FAIL;
  }
  return S_OK;
}

// Rebuilds one node under dstParent and calls itself for the children, so the depth of recursion
// follows the depth of the source tree. Texts and CDATA sections are leaves, comments and
// processing instructions are left out, and other nodes are created anew by name. Apart from bad
// arguments and a failed allocation for the child list, the result is S_OK even when something
// could not be copied.
template <DomEdition E>
HRESULT CMSDomCopyOps<E>::CopyChildNodeByDeep(IUnknown* src, IUnknown* dstParent)
  requires kGeneral
{
  if (!src || !dstParent) {
    WriteDomDiagnostic("CMSDom::CopyChildNodeByDeep: can not get IXMLDOMNode!\n");
    return E_INVALIDARG;
  }
  const ComPtr<IXMLDOMNode> source = QueryAs<IXMLDOMNode>(src);
  const ComPtr<IXMLDOMNode> parent = QueryAs<IXMLDOMNode>(dstParent);
  if (!source || !parent) return E_INVALIDARG;

  ComPtr<IUnknown> copy;
  switch (NodeTypeOf(source.Get())) {
    case NODE_TEXT:
      // Appended, not set: setting the parent's text would replace what was copied before it.
      AppendTextCopy(source.Get(), parent.Get());
      return S_OK;
    case NODE_CDATA_SECTION: {
      CComBSTR text;
      if (SUCCEEDED(source->get_text(text.Put())))
        CMSDomT<E>::CreateCDATASection(parent.Get(), std::move(text));
      return S_OK;
    }
    case NODE_PROCESSING_INSTRUCTION:
    case NODE_COMMENT:
      return S_OK;
    default: {
      CComBSTR name;
      // If creation fails, copy stays null. Each child call below then ends at the null check on
      // dstParent, so the whole subtree is left out.
      if (SUCCEEDED(source->get_nodeName(name.Put())) &&
          SUCCEEDED(CMSDomT<E>::CreateNode(parent.Get(), std::move(name), &copy)))
        CopyNodeAttributes(source.Get(), copy.Get());
      break;
    }
  }
  std::vector<IXMLDOMNodePtr> children;
  try {
    SnapshotChildren(source.Get(), children);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  for (const IXMLDOMNodePtr& child : children) CopyChildNodeByDeep(child.Get(), copy.Get());
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomCopyOps<E>::CopyNodeAttributes(IUnknown* src, IUnknown* dstElement)
  requires kGeneral
{
  const ComPtr<IXMLDOMNode> source = QueryAs<IXMLDOMNode>(src);
  const ComPtr<IXMLDOMElement> target = QueryAs<IXMLDOMElement>(dstElement);
  if (!source || !target) return S_OK;
  ComPtr<IXMLDOMNamedNodeMap> attributes;
  if (FAILED(source->get_attributes(&attributes)) || !attributes) return S_OK;
  long count = 0;
  if (FAILED(attributes->get_length(&count))) return S_OK;
  for (long i = 0; i < count; ++i) {
    IXMLDOMNodePtr attribute;
    CComBSTR name;
    CComVariant value;
    // An attribute that cannot be read, or whose value is not a string, is skipped. Only the exact
    // name "xmlns" is left out, since it would put the unprefixed element back into that namespace
    // when the text is parsed again. "xmlns:a" is copied, so the prefix in a name such as "a:item"
    // stays declared.
    if (FAILED(attributes->get_item(i, &attribute)) || !attribute ||
        FAILED(attribute->get_nodeName(name.Put())) || !name.Get() ||
        std::wcscmp(name.Get(), kDefaultNamespaceAttribute) == 0 ||
        FAILED(attribute->get_nodeValue(value.Put())) || value.vt != VT_BSTR)
      continue;
    SetAttributeInPlace(target.Get(), name, value);
  }
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomCopyOps<E>::ReplaceChildNodes(IUnknown* dstParent, CComBSTR dstName, IUnknown* srcParent,
                                            CComBSTR srcPath)
  requires kGeneral
{
  if (!dstParent || !srcParent) return E_FAIL;
  ComPtr<IUnknown> source;
  // The source is looked up before the destination is touched, so a path that finds nothing leaves
  // the destination as it was.
  if (FAILED(CMSDomT<E>::SelectSingleChild(srcParent, std::move(srcPath), &source))) return E_FAIL;
  ComPtr<IUnknown> destination;
  // dstName is passed by copy here because the other branch still needs it to create the element.
  if (SUCCEEDED(CMSDomT<E>::SelectSingleChild(dstParent, dstName, &destination)))
    CMSDomT<E>::RemoveAllChildNodes(destination.Get());
  else
    CMSDomT<E>::CreateNode(dstParent, std::move(dstName), &destination);
  if (!destination) return E_FAIL;
  return MapAllChildNodes(destination.Get(), source.Get());
}

template class CMSDomCopyOps<DomEdition::General>;
template class CMSDomCopyOps<DomEdition::Reply>;

}  // namespace kx::xml
