/*
 * Changes the document held in m_pDoc: adds elements, sets texts and attributes, and removes
 * elements by tag. CreateNode and SetAttribute check their arguments, find the target through
 * SingleElement or take a node from the caller, and leave the work to the two shared helpers.
 * Failures come back as a null pointer or FALSE, with no message.
 */
#include "foundation/xml/compact_xml.h"
#include "foundation/xml/dom_query.h"
#include "foundation/xml/element_lookup.h"
#include "platform/bstr.h"
#include "platform/variant.h"

using kx::platform::CComBSTR;
using kx::platform::CComVariant;

namespace {

// A new element without namespace, its text set, appended as parent's last child.
IXMLDOMNodePtr AppendElement(IXMLDOMDocument* document, IXMLDOMNode* parent, const wchar_t* name,
                             const wchar_t* text) {
  const CComBSTR elementName(name);
  const CComBSTR noNamespace(L"");
  // The BSTR is made even when text is null, so that the one check below covers all three
  // allocations: a null Get() there means that memory ran out.
  const CComBSTR elementText(text ? text : L"");
  if (!document || !parent || !elementName.Get() || !noNamespace.Get() || !elementText.Get()) return nullptr;
  IXMLDOMNodePtr created;
  if (FAILED(document->createNode(CComVariant(static_cast<long>(NODE_ELEMENT)), elementName, noNamespace,
                                  &created)) ||
      !created)
    return nullptr;
  // The text goes in while the element is still detached, so a refused text leaves the document as
  // it was. A null text skips the call; an empty one does not.
  if (text && FAILED(created->put_text(elementText))) return nullptr;
  IXMLDOMNodePtr appended;
  if (FAILED(parent->appendChild(created.Get(), &appended)) || !appended) return nullptr;
  return appended;
}

// Sets the attribute through its node when it exists: some parsers add a second attribute of the
// same name when setAttribute meets one that came from the parsed text.
BOOL SetElementAttribute(IXMLDOMNode* node, const wchar_t* name, const wchar_t* value) {
  const auto element = kx::xml::QueryAs<IXMLDOMElement>(node);
  const CComBSTR attributeName(name);
  if (!element || !attributeName.Get()) return FALSE;
  const CComVariant attributeValue(value);
  Microsoft::WRL::ComPtr<IXMLDOMAttribute> existing;
  // S_OK is compared exactly because a missing attribute answers S_FALSE, which SUCCEEDED would
  // accept.
  if (element->getAttributeNode(attributeName, &existing) == S_OK && existing)
    return SUCCEEDED(existing->put_value(attributeValue)) ? TRUE : FALSE;
  return SUCCEEDED(element->setAttribute(attributeName, attributeValue)) ? TRUE : FALSE;
}

}  // namespace

IXMLDOMNodePtr CXML::CreateNode(const wchar_t* parentTag, const wchar_t* name) {
  if (!parentTag || !name) return nullptr;
  return AppendElement(m_pDoc.Get(), SingleElement(parentTag).Get(), name, nullptr);
}

IXMLDOMNodePtr CXML::CreateNode(IXMLDOMNodePtr parent, const wchar_t* name, const wchar_t* text) {
  if (!parent || !name || !m_pDoc) return nullptr;
  return AppendElement(m_pDoc.Get(), parent.Get(), name, text ? text : L"");
}

BOOL CXML::CreateNode(const wchar_t* parentTag, const wchar_t* name, const wchar_t* text) {
  if (!parentTag || !name) return FALSE;
  return AppendElement(m_pDoc.Get(), SingleElement(parentTag).Get(), name, text ? text : L"") ? TRUE : FALSE;
}

// put_text replaces the whole content of the element, child elements included, so this suits
// elements that hold only text.
BOOL CXML::SetNodeValue(const wchar_t* tag, const wchar_t* text) {
  if (!tag || !text) return FALSE;
  const IXMLDOMNodePtr element = SingleElement(tag);
  const CComBSTR value(text);
  if (!element || !value.Get()) return FALSE;
  return SUCCEEDED(element->put_text(value)) ? TRUE : FALSE;
}

BOOL CXML::SetAttribute(const wchar_t* tag, const wchar_t* name, const wchar_t* value) {
  if (!tag || !name || !value) return FALSE;
  return SetElementAttribute(SingleElement(tag).Get(), name, value);
}

BOOL CXML::SetAttribute(IXMLDOMNodePtr node, const wchar_t* name, const wchar_t* value) {
  if (!node || !name || !value) return FALSE;
  return SetElementAttribute(node.Get(), name, value);
}

// Stops at the first failure, and elements removed before it stay removed. A tag without matches
// gives TRUE.
BOOL CXML::RemoveNodes(const wchar_t* tag) {
  if (!tag || !m_pDoc) return FALSE;
  IXMLDOMNodeListPtr list;
  const HRESULT hr = kx::xml::SelectElementsByTag(m_pDoc.Get(), tag, list);
  // A tag that is no name matches nothing, so there is nothing to remove and the call succeeds.
  // S_FALSE is a success code that comes with a null list, so it has to be caught before the list
  // is used.
  if (hr == S_FALSE) return TRUE;
  if (FAILED(hr)) return FALSE;
  // The length is read again before each step: a list that follows the document shrinks as its
  // elements go.
  for (long i = 0;; ++i) {
    long count = 0;
    if (FAILED(list->get_length(&count))) return FALSE;
    if (i >= count) break;
    IXMLDOMNodePtr item;
    IXMLDOMNodePtr parent;
    IXMLDOMNodePtr removed;
    if (FAILED(list->get_item(i, &item)) || !item) return FALSE;
    if (FAILED(item->get_parentNode(&parent)) || !parent || FAILED(parent->removeChild(item.Get(), &removed)))
      return FALSE;
  }
  return TRUE;
}
