#include "foundation/xml/ms_dom_set.h"

#include <new>

#include "foundation/xml/dom_build.h"
#include "foundation/xml/dom_diagnostic.h"
#include "foundation/xml/dom_query.h"
#include "foundation/xml/ms_dom.h"
#include "platform/variant.h"

namespace kx::xml {
namespace {

using kx::platform::CComBSTR;
using Microsoft::WRL::ComPtr;

// An empty text rather than NULL, which some parsers refuse.
BSTR TextOrEmpty(BSTR text) noexcept { return text ? text : const_cast<BSTR>(L""); }

// The number forms of UpdateChildNode: the text set on the element found, or a new element named
// path; only an element found is handed out.
template <DomEdition E>
HRESULT UpdateWithNumber(IUnknown* parent, CComBSTR path, CComBSTR text, IUnknown** child) {
  if (!text.Get()) return E_OUTOFMEMORY;
  ComPtr<IUnknown> found;
  if (SUCCEEDED(CMSDomT<E>::SelectSingleChild(parent, path, &found))) {
    if (child) HandOut(found.Get(), child);
    return CMSDomT<E>::SetNodeValue(found.Get(), std::move(text));
  }
  return CMSDomT<E>::CreateNode(parent, std::move(path), std::move(text), nullptr);
}

// The source text of CopyNodeValue and SyncNodeValue, after their common checks.
template <DomEdition E>
HRESULT ReadSourceText(IUnknown* src, const CComBSTR& srcPath, CStringEx& text) {
  ComPtr<IUnknown> source;
  const HRESULT hr = CMSDomT<E>::SelectSingleChild(src, srcPath, &source);
  if (FAILED(hr)) return hr;
  return CMSDomT<E>::GetNodeValue(source.Get(), text);
}

}  // namespace

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetNodeValueInternal(IUnknown* node, BSTR text) {
  const ComPtr<IXMLDOMNode> target = QueryAs<IXMLDOMNode>(node);
  if (!target) {
    WriteDomDiagnostic("CMSDom::SetNodeValue: Failed to get IXMLDOMNodePtr\n");
    return E_FAIL;
  }
  if (FAILED(target->put_text(TextOrEmpty(text)))) {
    WriteDomDiagnostic("CMSDom::SetNodeValueInternal: put_text FAILED!\n");
    return E_FAIL;
  }
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetNodeValue(IUnknown* node, CComBSTR text) {
  return SetNodeValueInternal(node, text);
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetNodeValue(IUnknown* node, LONG value)
  requires kGeneral
{
  const CComBSTR text = NumberText(value);
  return text.Get() ? SetNodeValueInternal(node, text) : E_OUTOFMEMORY;
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetNodeValue(IUnknown* node, double value)
  requires kGeneral
{
  const CComBSTR text = NumberText(value);
  return text.Get() ? SetNodeValueInternal(node, text) : E_OUTOFMEMORY;
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetNodeValue(IUnknown* node, __int64 value)
  requires kGeneral
{
  const CComBSTR text = NumberText(value);
  return text.Get() ? SetNodeValueInternal(node, text) : E_OUTOFMEMORY;
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetChildNodeValueInternal(IUnknown* node, BSTR path, BSTR text) {
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) {
    // Two blanks after the colon, as log readers know the line.
    WriteDomDiagnostic("CMSDom::SetChildNodeValueInternal:  Input Node is empty\n");
    return E_FAIL;
  }
  ComPtr<IXMLDOMNode> found;
  if (!path || FAILED(from->selectSingleNode(path, &found)) || !found) {
    WriteReplyDiagnostic<E>("CMSDom::SetChildNodeValueInternal: raw_selectSingleNode FAILED!\n");
    return E_FAIL;
  }
  return SUCCEEDED(found->put_text(TextOrEmpty(text))) ? S_OK : E_FAIL;
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetChildNodeValue(IUnknown* node, CComBSTR path, CComBSTR text) {
  return SetChildNodeValueInternal(node, path, text);
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetChildNodeValue(IUnknown* node, CComBSTR path, const wchar_t* text) {
  const CComBSTR copy(text);
  if (text && !copy.Get()) return E_OUTOFMEMORY;
  return SetChildNodeValueInternal(node, path, copy);
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetChildNodeValue(IUnknown* node, CComBSTR path, bool value)
  requires kGeneral
{
  return SetChildNodeValue(node, std::move(path), value ? L"1" : L"0");
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetChildNodeValue(IUnknown* node, CComBSTR path, int value)
  requires kGeneral
{
  return SetChildNodeValue(node, std::move(path), static_cast<LONG>(value));
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetChildNodeValue(IUnknown* node, CComBSTR path, LONG value)
  requires kGeneral
{
  const CComBSTR text = NumberText(value);
  return text.Get() ? SetChildNodeValueInternal(node, path, text) : E_OUTOFMEMORY;
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetChildNodeValue(IUnknown* node, CComBSTR path, double value)
  requires kGeneral
{
  const CComBSTR text = NumberText(value);
  return text.Get() ? SetChildNodeValueInternal(node, path, text) : E_OUTOFMEMORY;
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetChildNodeValue(IUnknown* node, CComBSTR path, __int64 value)
  requires kGeneral
{
  const CComBSTR text = NumberText(value);
  return text.Get() ? SetChildNodeValueInternal(node, path, text) : E_OUTOFMEMORY;
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetNodeAttribute(IUnknown* node, const wchar_t* name, const wchar_t* value) {
  if (!node || !name || !value) {
    WriteDomDiagnostic("CMSDom::SetNodeAttribute: Invalid argument\n");
    return E_INVALIDARG;
  }
  const ComPtr<IXMLDOMElement> element = QueryAs<IXMLDOMElement>(node);
  if (!element) {
    WriteDomDiagnostic("CMSDom::SetNodeAttribute:  Failed to get IXMLDOMElementPtr\n");
    return E_POINTER;
  }
  const CComBSTR attribute(name);
  if (!attribute.Get()) return E_OUTOFMEMORY;
  if (FAILED(SetAttributeInPlace(element.Get(), attribute, kx::platform::CComVariant(value)))) {
    WriteDomDiagnostic("CMSDom::SetNodeAttribute:  Failed to setAttribute\n");
    return E_FAIL;
  }
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SetNodeAttribute(IUnknown* node, CComBSTR name, CComBSTR value) {
  return SetNodeAttribute(node, static_cast<const wchar_t*>(name.Get()),
                          static_cast<const wchar_t*>(value.Get()));
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::UpdateChildNode(IUnknown* parent, CComBSTR path, CComBSTR text, IUnknown** child)
  requires kGeneral
{
  ComPtr<IUnknown> element;
  HRESULT hr = S_OK;
  if (SUCCEEDED(CMSDomT<E>::SelectSingleChild(parent, path, &element)))
    hr = SetNodeValue(element.Get(), std::move(text));
  else
    hr = CMSDomT<E>::CreateNode(parent, std::move(path), std::move(text), &element);
  if (child && element) HandOut(element.Get(), child);
  return hr;
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::UpdateChildNode(IUnknown* parent, CComBSTR path, LONG value, IUnknown** child)
  requires kGeneral
{
  return UpdateWithNumber<E>(parent, std::move(path), NumberText(value), child);
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::UpdateChildNode(IUnknown* parent, CComBSTR path, int value, IUnknown** child)
  requires kGeneral
{
  return UpdateWithNumber<E>(parent, std::move(path), NumberText(static_cast<long>(value)), child);
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::UpdateChildNode(IUnknown* parent, CComBSTR path, double value, IUnknown** child)
  requires kGeneral
{
  return UpdateWithNumber<E>(parent, std::move(path), NumberText(value), child);
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::CopyNodeValue(IUnknown* src, CComBSTR srcPath, IUnknown* dst, CComBSTR name)
  requires kGeneral
{
  if (!src || !dst || srcPath.IsEmpty() || name.IsEmpty()) return E_INVALIDARG;
  try {
    CStringEx text;
    const HRESULT hr = ReadSourceText<E>(src, srcPath, text);
    if (FAILED(hr)) return hr;
    return CMSDomT<E>::CreateNode(dst, std::move(name), CComBSTR(text.GetString()), nullptr);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

template <DomEdition E>
HRESULT CMSDomSetOps<E>::SyncNodeValue(IUnknown* src, CComBSTR srcPath, IUnknown* dst, CComBSTR dstPath)
  requires kGeneral
{
  if (!src || !dst || srcPath.IsEmpty() || dstPath.IsEmpty()) return E_INVALIDARG;
  try {
    CStringEx text;
    const HRESULT hr = ReadSourceText<E>(src, srcPath, text);
    if (FAILED(hr)) return hr;
    if (CMSDomT<E>::IsNode(dst, dstPath)) return SetChildNodeValue(dst, std::move(dstPath), text.GetString());
    return CMSDomT<E>::CreateNode(dst, std::move(dstPath), CComBSTR(text.GetString()), nullptr);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

template class CMSDomSetOps<DomEdition::General>;
template class CMSDomSetOps<DomEdition::Reply>;

}  // namespace kx::xml
