/*
 * Reads one attribute of an element and returns it as a raw variant, a text or a number. The typed
 * overloads go through ReadAttributeAs, which fetches the variant with GetNodeAttributeInternal
 * and converts it in place. They write the caller's output only after fetch and conversion have
 * succeeded. A failed read writes its diagnostic line in the reply edition only.
 */
#include "foundation/xml/ms_dom_attributes.h"

#include <new>

#include "foundation/xml/dom_diagnostic.h"
#include "foundation/xml/dom_query.h"
#include "platform/variant.h"

namespace kx::xml {
namespace {

using kx::platform::CComVariant;
using Microsoft::WRL::ComPtr;

// The attribute's value converted to the given type; a failed conversion gives its code.
template <DomEdition E>
HRESULT ReadAttributeAs(IUnknown* node, BSTR name, VARTYPE type, CComVariant& value) {
  const HRESULT hr = CMSDomAttributeOps<E>::GetNodeAttributeInternal(node, name, value.Put());
  if (FAILED(hr)) return hr;
  return value.ChangeType(type);
}

}  // namespace

// On success the variant's content changes hands to *value, and the local one is emptied so that
// its destructor does not free it. *value is overwritten without being cleared, so it must own
// nothing on entry.
template <DomEdition E>
HRESULT CMSDomAttributeOps<E>::GetNodeAttributeInternal(IUnknown* node, BSTR name, VARIANT* value) {
  const ComPtr<IXMLDOMElement> element = QueryAs<IXMLDOMElement>(node);
  if (!name || !element) return E_FAIL;
  if (!value) return E_POINTER;
  CComVariant attribute;
  // S_FALSE: the element has no such attribute.
  if (element->getAttribute(name, attribute.Put()) != S_OK) {
    WriteReplyDiagnostic<E>("CMSDom::GetNodeAttributeInternal: raw_getAttribute FAILED!\n");
    return E_FAIL;
  }
  *value = attribute;
  ::VariantInit(&attribute);
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomAttributeOps<E>::GetNodeAttribute(IUnknown* node, CComBSTR name, CStringEx& value)
  requires kGeneral
{
  CComVariant text;
  const HRESULT hr = ReadAttributeAs<E>(node, name, VT_BSTR, text);
  if (FAILED(hr)) return hr;
  try {
    value = text.bstrVal ? text.bstrVal : L"";
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

// *value is freed before it is replaced, so it must be NULL or a valid BSTR on entry. The copy is
// made first, so a failed allocation leaves the old text in place.
template <DomEdition E>
HRESULT CMSDomAttributeOps<E>::GetNodeAttribute(IUnknown* node, CComBSTR name, BSTR* value) {
  if (!value) return E_POINTER;
  CComVariant text;
  const HRESULT hr = ReadAttributeAs<E>(node, name, VT_BSTR, text);
  if (FAILED(hr)) return hr;
  CComBSTR copy(text.bstrVal, ::SysStringLen(text.bstrVal));
  if (!copy.Get()) return E_OUTOFMEMORY;
  ::SysFreeString(*value);
  *value = copy.Detach();
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomAttributeOps<E>::GetNodeAttribute(IUnknown* node, CComBSTR name, LONG& value) {
  CComVariant number;
  const HRESULT hr = ReadAttributeAs<E>(node, name, VT_I4, number);
  if (FAILED(hr)) return hr;
  value = number.lVal;
  return S_OK;
}

// The member bodies are defined in this source, so both editions have to be instantiated here for
// the extern template declarations to link.
template class CMSDomAttributeOps<DomEdition::General>;
template class CMSDomAttributeOps<DomEdition::Reply>;

}  // namespace kx::xml
