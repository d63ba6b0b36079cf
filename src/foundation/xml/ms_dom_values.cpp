#include "foundation/xml/ms_dom_values.h"

#include <new>

#include "foundation/xml/dom_diagnostic.h"
#include "foundation/xml/dom_query.h"
#include "foundation/xml/leading_number.h"
#include "foundation/xml/yes_no.h"

namespace kx::xml {
namespace {

using kx::platform::CComBSTR;
using Microsoft::WRL::ComPtr;

bool IsEmptyText(const CComBSTR& text) noexcept { return !text.Get() || text.Get()[0] == L'\0'; }

HRESULT AssignText(CStringEx& target, const CComBSTR& text) noexcept {
  try {
    target = text.Get() ? text.Get() : L"";
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// The typed readers of a node's own text. An empty text (or none) writes emptyLine and fails;
// without a line it returns the reader's result and leaves the value alone.
template <DomEdition E, class Store>
HRESULT ReadOwnText(IUnknown* node, const char* emptyLine, Store store) {
  CComBSTR text;
  const HRESULT hr = CMSDomValueOps<E>::GetNodeValueInternal(node, text.Put());
  if (FAILED(hr) || IsEmptyText(text)) {
    if (!emptyLine) return hr;
    WriteDomDiagnostic(emptyLine);
    return E_FAIL;
  }
  store(text.Get());
  return hr;
}

// The typed readers under a node: the value is stored only from a non-empty text.
template <DomEdition E, class Store>
HRESULT ReadChildText(IUnknown* node, BSTR path, Store store) {
  CComBSTR text;
  const HRESULT hr = CMSDomValueOps<E>::GetChildNodeValueInternal(node, path, text.Put());
  if (SUCCEEDED(hr) && !IsEmptyText(text)) store(text.Get());
  return hr;
}

}  // namespace

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetNodeValueInternal(IUnknown* node, BSTR* text) {
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from || !text) return E_POINTER;
  CComBSTR value;
  if (FAILED(from->get_text(value.Put()))) {
    WriteReplyDiagnostic<E>("CMSDom::GetNodeValue: get_text FAILED!\n");
    return E_FAIL;
  }
  *text = value.Detach();
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetNodeValue(IUnknown* node, CStringEx& value)
  requires kGeneral
{
  if (!node) {
    WriteDomDiagnostic("CMSDom::GetNodeValue: Invalid Argument\n");
    return E_POINTER;
  }
  CComBSTR text;
  const HRESULT hr = GetNodeValueInternal(node, text.Put());
  const HRESULT assigned = AssignText(value, text);
  return FAILED(assigned) ? assigned : hr;
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetNodeValue(IUnknown* node, bool& value) {
  return ReadOwnText<E>(node, "CMSDom::GetNodeValue(IUnknown *pINode, BOOL &bValue): Node Text is empty.\n",
                        [&](const wchar_t* text) { value = ParseYesNo(text) != FALSE; });
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetNodeValue(IUnknown* node, LONG& value) {
  return ReadOwnText<E>(node, "CMSDom::GetNodeValue(IUnknown *pINode, LONG &lValue): Node Text is empty.\n",
                        [&](const wchar_t* text) { value = ReadLeadingInt32(text); });
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetNodeValue(IUnknown* node, int& value) {
  return ReadOwnText<E>(node, nullptr, [&](const wchar_t* text) { value = ReadLeadingInt32(text); });
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetNodeValue(IUnknown* node, DOUBLE& value) {
  return ReadOwnText<E>(node,
                        "CMSDom::GetNodeValue(IUnknown *pINode, DOUBLE &dbValue): Node Text is empty.\n",
                        [&](const wchar_t* text) { ScanDouble(text, value); });
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetChildNodeValueInternal(IUnknown* node, BSTR path, BSTR* text) {
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) return E_FAIL;
  if (!text) return E_POINTER;
  ComPtr<IXMLDOMNode> found;
  if (FAILED(from->selectSingleNode(path, &found)) || !found) {
    WriteReplyDiagnostic<E>("CMSDom::GetChildNodeValueInternal: raw_selectSingleNode FAILED!\n");
    return E_FAIL;
  }
  CComBSTR value;
  if (FAILED(found->get_text(value.Put()))) return E_FAIL;
  *text = value.Detach();
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetChildNodeValue(IUnknown* node, CComBSTR path, CStringEx& value) {
  CComBSTR text;
  const HRESULT hr = GetChildNodeValueInternal(node, path, text.Put());
  if (SUCCEEDED(hr)) return AssignText(value, text);
  if constexpr (kGeneral) value.Empty();
  return hr;
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetChildNodeValue(IUnknown* node, CComBSTR path, BSTR* text)
  requires kReply
{
  return GetChildNodeValueInternal(node, path, text);
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetChildNodeValue(IUnknown* node, CComBSTR path, BOOL& value) {
  return ReadChildText<E>(node, path, [&](const wchar_t* text) { value = ParseYesNo(text); });
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetChildNodeValue(IUnknown* node, CComBSTR path, LONG& value) {
  return ReadChildText<E>(node, path, [&](const wchar_t* text) { value = ReadLeadingInt32(text); });
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetChildNodeValue(IUnknown* node, CComBSTR path, ULONG& value) {
  return ReadChildText<E>(node, path, [&](const wchar_t* text) { value = ReadLeadingUInt32(text); });
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetChildNodeValue(IUnknown* node, CComBSTR path, double& value) {
  return ReadChildText<E>(node, path, [&](const wchar_t* text) {
    if (!ScanDouble(text, value)) value = 0.0;
  });
}

template <DomEdition E>
HRESULT CMSDomValueOps<E>::GetChildNodeValue(IUnknown* node, CComBSTR path, __int64& value)
  requires kGeneral
{
  return ReadChildText<E>(node, path, [&](const wchar_t* text) { value = ReadLeadingInt64(text); });
}

template <DomEdition E>
BOOL CMSDomValueOps<E>::IsChildNodeValueEmpty(IUnknown* node, CComBSTR path)
  requires kGeneral
{
  CComBSTR text;
  return FAILED(GetChildNodeValueInternal(node, path, text.Put())) || IsEmptyText(text) ? TRUE : FALSE;
}

template <DomEdition E>
BOOL CMSDomValueOps<E>::ParseBool(const wchar_t* text) {
  return ParseYesNo(text);
}

template class CMSDomValueOps<DomEdition::General>;
template class CMSDomValueOps<DomEdition::Reply>;

}  // namespace kx::xml
