#include "foundation/xml/dom_build.h"

#include <new>

#include "foundation/text/string_ex.h"
#include "platform/variant.h"

namespace kx::xml {
namespace {

using kx::platform::CComBSTR;

template <class T>
CComBSTR Formatted(const wchar_t* format, T value) {
  try {
    CStringEx text;
    text.Format(format, value);
    return CComBSTR(text.GetString());
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace

Microsoft::WRL::ComPtr<IXMLDOMDocument> OwnerDocument(IXMLDOMNode* node) noexcept {
  Microsoft::WRL::ComPtr<IXMLDOMDocument> document;
  DOMNodeType type = NODE_INVALID;
  // Some parsers name a document its own owner; a document has none.
  if (!node || FAILED(node->get_nodeType(&type)) || type == NODE_DOCUMENT) return document;
  if (FAILED(node->get_ownerDocument(&document))) document.Reset();
  return document;
}

HRESULT NewElement(IXMLDOMDocument* document, BSTR name, IXMLDOMNodePtr& element) noexcept {
  element.Reset();
  // createElement gives no namespace URI on every parser; createNode with an empty URI makes some
  // of them undeclare the prefix on the element, which is not well-formed.
  Microsoft::WRL::ComPtr<IXMLDOMElement> created;
  const HRESULT hr = document->createElement(name, &created);
  if (FAILED(hr)) return hr;
  if (!created) return E_FAIL;
  element = created;
  return S_OK;
}

HRESULT SetAttributeInPlace(IXMLDOMElement* element, BSTR name, const VARIANT& value) noexcept {
  Microsoft::WRL::ComPtr<IXMLDOMAttribute> existing;
  if (element->getAttributeNode(name, &existing) == S_OK && existing) return existing->put_value(value);
  return element->setAttribute(name, value);
}

CComBSTR NumberText(long value) { return Formatted(L"%d", static_cast<int>(value)); }
CComBSTR NumberText(double value) { return Formatted(L"%f", value); }
CComBSTR NumberText(__int64 value) { return Formatted(L"%I64d", value); }

}  // namespace kx::xml
