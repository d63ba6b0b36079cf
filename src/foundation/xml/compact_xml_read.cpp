/*
 * Reads texts and attribute values out of the document, addressed by tag, by parent and child
 * name, or by a selection path. The getters locate a node, take its text or attribute as a BSTR,
 * and hand it on through AssignText for strings or CopyToBuffer for caller buffers. The bool and
 * int readers go through the string overload of SelectNodeValue and convert its result.
 */
#include <cwchar>
#include <new>

#include "foundation/xml/compact_xml.h"
#include "foundation/xml/dom_query.h"
#include "foundation/xml/leading_number.h"
#include "foundation/xml/text_buffer.h"
#include "foundation/xml/yes_no.h"
#include "platform/bstr.h"
#include "platform/variant.h"

using kx::platform::CComBSTR;

namespace {

bool TextOf(IXMLDOMNode* node, CComBSTR& text) noexcept {
  return node && SUCCEEDED(node->get_text(text.Put()));
}

// Turns a failed allocation into false. The target then keeps its old text, as assign has no
// effect when it throws.
bool AssignText(std::wstring& target, const CComBSTR& text) noexcept {
  try {
    target.assign(text.Get() ? text.Get() : L"", text.Length());
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The only direct child of parent whose node name is name; null when none or more than one.
IXMLDOMNodePtr OnlyChildNamed(IXMLDOMNode* parent, const wchar_t* name) {
  Microsoft::WRL::ComPtr<IXMLDOMNodeList> children;
  long count = 0;
  if (!parent || FAILED(parent->get_childNodes(&children)) || !children ||
      FAILED(children->get_length(&count)))
    return nullptr;
  IXMLDOMNodePtr match;
  for (long i = 0; i < count; ++i) {
    IXMLDOMNodePtr child;
    CComBSTR childName;
    if (FAILED(children->get_item(i, &child)) || !child || FAILED(child->get_nodeName(childName.Put())))
      continue;
    // Compares the qualified name, case included: "a:id" is no match for "id". Text children are
    // named "#text" and drop out here.
    if (!childName.Get() || std::wcscmp(childName, name) != 0) continue;
    // With children id, name, id the second id ends the search with null, so an ambiguous name
    // does not yield the first one's text.
    if (match) return nullptr;
    match = child;
  }
  return match;
}

}  // namespace

BOOL CXML::GetNodeValue(const wchar_t* tag, std::wstring& value) const {
  CComBSTR text;
  if (!tag || !TextOf(SingleElement(tag).Get(), text)) return FALSE;
  return AssignText(value, text) ? TRUE : FALSE;
}

BOOL CXML::GetNodeValue(const wchar_t* tag, WCHAR* value, size_t capacity) const {
  CComBSTR text;
  if (!tag || !value || !TextOf(SingleElement(tag).Get(), text)) return FALSE;
  return kx::xml::CopyToBuffer(text, value, capacity) ? TRUE : FALSE;
}

BOOL CXML::GetChildNodeValue(const wchar_t* parentTag, const wchar_t* childName, WCHAR* value,
                             size_t capacity) const {
  CComBSTR text;
  if (!parentTag || !childName || !value ||
      !TextOf(OnlyChildNamed(SingleElement(parentTag).Get(), childName).Get(), text))
    return FALSE;
  return kx::xml::CopyToBuffer(text, value, capacity) ? TRUE : FALSE;
}

BOOL CXML::GetChildNodeValue(const wchar_t* parentTag, const wchar_t* childName, std::wstring& value) const {
  CComBSTR text;
  if (!parentTag || !childName ||
      !TextOf(OnlyChildNamed(SingleElement(parentTag).Get(), childName).Get(), text))
    return FALSE;
  return AssignText(value, text) ? TRUE : FALSE;
}

BOOL CXML::GetAttribute(const wchar_t* tag, const wchar_t* attrName, WCHAR* value, size_t capacity) const {
  if (!tag || !attrName || !value) return FALSE;
  // QueryAs takes its own reference, so the element outlives the temporary pointer that
  // SingleElement returned.
  const auto element = kx::xml::QueryAs<IXMLDOMElement>(SingleElement(tag).Get());
  const CComBSTR name(attrName);
  kx::platform::CComVariant attribute;
  // getAttribute answers S_FALSE for a missing attribute, so only S_OK counts as found.
  if (!element || !name.Get() || element->getAttribute(name, attribute.Put()) != S_OK ||
      FAILED(attribute.ChangeType(VT_BSTR)))
    return FALSE;
  return kx::xml::CopyToBuffer(attribute.bstrVal, value, capacity) ? TRUE : FALSE;
}

BOOL CXML::SelectNodeValue(const wchar_t* path, std::wstring& value) const {
  if (!path || !m_pDoc) return FALSE;
  const CComBSTR query(path);
  IXMLDOMNodePtr node;
  CComBSTR text;
  // No match is a success code with a null node; the null check in TextOf turns it into FALSE.
  if (!query.Get() || FAILED(m_pDoc->selectSingleNode(query, &node)) || !TextOf(node.Get(), text))
    return FALSE;
  return AssignText(value, text) ? TRUE : FALSE;
}

BOOL CXML::SelectNodeValue(const wchar_t* path, bool& value) const {
  std::wstring text;
  if (!SelectNodeValue(path, text)) return FALSE;
  value = ParseBool(text.c_str()) != FALSE;
  return TRUE;
}

// TRUE says that a node was found, not that it held a number: "12px" gives 12 and "abc" gives 0,
// both with TRUE.
BOOL CXML::SelectNodeValue(const wchar_t* path, int& value) const {
  std::wstring text;
  if (!SelectNodeValue(path, text)) return FALSE;
  value = kx::xml::ReadLeadingInt32(text.c_str());
  return TRUE;
}
