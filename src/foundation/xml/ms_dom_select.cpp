/*
 * Finds nodes in an MSXML document by path, attribute value, text or position, and reads counts,
 * parents and names. Nodes and lists travel as plain IUnknown pointers: each call asks its
 * argument for the DOM interface it needs and gives the result back through HandOut, so the output
 * of one call can be the input of the next. GetNodeList, GetNodeListCount and GetNodeFromList form
 * such a chain, and the text searches build a path, select its first match and return that node's
 * parent. No state is kept between calls.
 */
#include "foundation/xml/ms_dom_select.h"

#include <new>
#include <string>
#include <string_view>

#include "foundation/xml/dom_diagnostic.h"
#include "foundation/xml/dom_query.h"
#include "platform/variant.h"

namespace kx::xml {
namespace {

using kx::platform::CComBSTR;
using Microsoft::WRL::ComPtr;

// The length comes from the BSTR itself, not from a search for a terminator, so embedded null
// characters take part in comparisons. A null BSTR, whose length is 0, equals an empty one.
std::wstring_view View(BSTR text) noexcept { return {text ? text : L"", ::SysStringLen(text)}; }

// The text as a string literal of the selection language: apostrophes around it, or double quotes
// when it holds an apostrophe. Neither fits a text that holds both; that gives false.
bool QuoteLiteral(std::wstring_view text, std::wstring& literal) {
  // Plain text such as Box becomes 'Box', and it's becomes "it's". The language has no escape for
  // a quote inside a literal, so a text with both kinds cannot be written and must be refused, or
  // it would end the literal early and change the path.
  const wchar_t quote = text.find(L'\'') == std::wstring_view::npos ? L'\'' : L'"';
  if (quote == L'"' && text.find(L'"') != std::wstring_view::npos) return false;
  literal.assign(1, quote).append(text).push_back(quote);
  return true;
}

// The parent of the first node that the search path selects; the text search of both forms.
template <DomEdition E>
HRESULT SelectParentOfFirst(IUnknown* node, const std::wstring& search, IUnknown** parent) {
  CComBSTR searchPath(search.c_str(), static_cast<UINT>(search.size()));
  if (!searchPath.Get()) return E_OUTOFMEMORY;
  ComPtr<IUnknown> found;
  // Failures of both steps are folded into E_FAIL, so the text searches report a null node, a path
  // without match and a match without parent alike.
  if (FAILED(CMSDomSelectOps<E>::SelectSingleChild(node, std::move(searchPath), &found))) return E_FAIL;
  return SUCCEEDED(CMSDomSelectOps<E>::GetParentNode(found.Get(), parent)) ? S_OK : E_FAIL;
}

}  // namespace

template <DomEdition E>
HRESULT CMSDomSelectOps<E>::SelectSingleChild(IUnknown* node, CComBSTR path, IUnknown** child) {
  if (!node || path.IsEmpty() || !child) {
    WriteDomDiagnostic("CMSDom::SelectSingleChild: Invalid Argument\n");
    return E_INVALIDARG;
  }
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) {
    WriteDomDiagnostic("CMSDom::SelectSingleChild: Failed to get IXMLDOMNodePtr\n");
    return E_FAIL;
  }
  ComPtr<IXMLDOMNode> found;
  // A path without match is not an error code but a null node, so the pointer is tested as well.
  // This call reports it as E_FAIL; IsNode answers the same question without a diagnostic line for
  // a miss.
  if (FAILED(from->selectSingleNode(path, &found)) || !found) {
    WriteReplyDiagnostic<E>("CMSDom::SelectSingleNode: raw_selectSingleNode FAILED!\n");
    return E_FAIL;
  }
  const HRESULT hr = HandOut(found.Get(), child);
  if (FAILED(hr)) WriteDomDiagnostic("CMSDom::SelectSingleChild: Failed to QueryInterface of IUnknown\n");
  return hr;
}

template <DomEdition E>
HRESULT CMSDomSelectOps<E>::SelectSingleChild(IUnknown* node, CComBSTR path, CComBSTR attrName,
                                              CComBSTR attrValue, IUnknown** child) {
  // Empty strings are refused along with null pointers, so this form cannot look for an attribute
  // whose value is empty.
  if (!node || path.IsEmpty() || attrName.IsEmpty() || attrValue.IsEmpty() || !child) {
    WriteDomDiagnostic("CMSDom::SelectSingleChild: Invalid Argument\n");
    return E_INVALIDARG;
  }
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) {
    WriteDomDiagnostic("CMSDom::SelectSingleChild: Failed to get IXMLDOMNodePtr\n");
    return E_FAIL;
  }
  ComPtr<IXMLDOMNodeList> list;
  // The path selects the candidates and the attribute is compared in code below, so attrValue may
  // hold quotes of both kinds, unlike the text of SelectNodeByChildText.
  if (FAILED(from->selectNodes(path, &list)) || !list) {
    WriteReplyDiagnostic<E>("CMSDom::SelectSingleChild: can not get IXMLDOMNodeListPtr\n");
    return E_FAIL;
  }
  long count = 0;
  if (FAILED(list->get_length(&count))) return E_FAIL;
  for (long i = 0; i < count; ++i) {
    ComPtr<IXMLDOMNode> item;
    // An item that cannot be read, or is no element, is passed over; it does not end the search
    // for a later match.
    if (FAILED(list->get_item(i, &item)) || !item) continue;
    const ComPtr<IXMLDOMElement> element = QueryAs<IXMLDOMElement>(item.Get());
    if (!element) continue;
    kx::platform::CComVariant value;
    // An element without the attribute answers S_FALSE and is skipped by the comparison with S_OK.
    // Other values are turned into text first, because only then may bstrVal be read.
    if (element->getAttribute(attrName, value.Put()) != S_OK || FAILED(value.ChangeType(VT_BSTR))) continue;
    // An exact comparison, letter case included. The first match in list order wins, and running
    // out of items gives E_FAIL without a diagnostic line.
    if (View(value.bstrVal) == View(attrValue)) return HandOut(element.Get(), child);
  }
  return E_FAIL;
}

template <DomEdition E>
HRESULT CMSDomSelectOps<E>::SelectNodeByChildText(IUnknown* node, CComBSTR path, CComBSTR text,
                                                  IUnknown** parent)
  requires kGeneral
{
  std::wstring literal;
  std::wstring search;
  try {
    // With path item/name and text Box the search becomes item/name[text()='Box'], and the caller
    // receives the item element, not name.
    if (!QuoteLiteral(View(text), literal)) return E_INVALIDARG;
    search.assign(View(path)).append(L"[text()=").append(literal).push_back(L']');
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return SelectParentOfFirst<E>(node, search, parent);
}

template <DomEdition E>
HRESULT CMSDomSelectOps<E>::SelectNodeByChildText(IUnknown* node, CComBSTR path, int value, IUnknown** parent)
  requires kGeneral
{
  std::wstring search;
  try {
    // A number's text holds only digits and perhaps a minus sign, so it needs no QuoteLiteral: 7
    // gives [text()='7'].
    search.assign(View(path)).append(L"[text()='").append(std::to_wstring(value)).append(L"']");
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return SelectParentOfFirst<E>(node, search, parent);
}

template <DomEdition E>
BOOL CMSDomSelectOps<E>::IsNode(IUnknown* node, CComBSTR path) {
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) {
    WriteDomDiagnostic("CMSDom::IsNode::Cant get Node");
    return FALSE;
  }
  ComPtr<IXMLDOMNode> found;
  // A selection that fails, for instance on a malformed path, gives FALSE just as a missing node
  // does.
  return SUCCEEDED(from->selectSingleNode(path, &found)) && found ? TRUE : FALSE;
}

template <DomEdition E>
HRESULT CMSDomSelectOps<E>::GetNodeList(IUnknown* node, CComBSTR path, IUnknown** list) {
  if (!node || path.IsEmpty() || !list) {
    WriteDomDiagnostic("CMSDom::GetNodeList: Invalid argument\n");
    return E_INVALIDARG;
  }
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) {
    WriteDomDiagnostic("CMSDom::GetNodeList: can not get IXMLDOMNodePtr\n");
    return E_FAIL;
  }
  ComPtr<IXMLDOMNodeList> selected;
  // A path that matches nothing yields an empty list and success, so callers have to check the
  // count before they take a node.
  if (FAILED(from->selectNodes(path, &selected)) || !selected) {
    WriteReplyDiagnostic<E>("CMSDom::GetNodeList: can not get IXMLDOMNodeListPtr\n");
    return E_FAIL;
  }
  const HRESULT hr = HandOut(selected.Get(), list);
  if (FAILED(hr)) WriteDomDiagnostic("CMSDom::GetNodeList: Failed to QueryInterface of IUnknown\n");
  return hr;
}

template <DomEdition E>
int CMSDomSelectOps<E>::GetNodeListCount(IUnknown* list) {
  if (!list) {
    WriteDomDiagnostic("CMSDom::GetNodeListCount: input para is NULL!\n");
    return -1;
  }
  const ComPtr<IXMLDOMNodeList> nodes = QueryAs<IXMLDOMNodeList>(list);
  if (!nodes) {
    WriteDomDiagnostic("CMSDom::GetNodeListCount: NodeList pointer is NULL!\n");
    return -1;
  }
  long count = 0;
  // Zero means an empty list and -1 a list that could not be read, so callers must not treat the
  // result as a plain truth value.
  return SUCCEEDED(nodes->get_length(&count)) ? static_cast<int>(count) : -1;
}

template <DomEdition E>
HRESULT CMSDomSelectOps<E>::GetNodeFromList(IUnknown* list, int index, IUnknown** node) {
  if (!list || index < 0 || !node) {
    WriteDomDiagnostic("CMSDom::GetNodeFromList: Invalid argument\n");
    return E_INVALIDARG;
  }
  const ComPtr<IXMLDOMNodeList> nodes = QueryAs<IXMLDOMNodeList>(list);
  if (!nodes) {
    WriteDomDiagnostic("CMSDom::GetNodeFromList: Can not get IXMLDOMNodeListPtr\n");
    return E_FAIL;
  }
  long count = 0;
  if (FAILED(nodes->get_length(&count))) return E_FAIL;
  // Checked here because a parser may answer an index past the end with success and a null item.
  // In a list of two, indexes 0 and 1 pass and 2 is refused.
  if (index >= count) {
    WriteDomDiagnostic("CMSDom::GetNodeFromList: Node Index overflow\n");
    return E_FAIL;
  }
  ComPtr<IXMLDOMNode> item;
  if (FAILED(nodes->get_item(index, &item)) || !item) {
    WriteDomDiagnostic("CMSDom::GetNodeFromList: Failed to get node from list\n");
    return E_FAIL;
  }
  const HRESULT hr = HandOut(item.Get(), node);
  if (FAILED(hr)) WriteDomDiagnostic("CMSDom::GetNodeFromList: Failed to QueryInterface of IUnknown\n");
  return hr;
}

template <DomEdition E>
int CMSDomSelectOps<E>::GetNodeCount(IUnknown* node, CComBSTR path) {
  if (!node || path.IsEmpty()) {
    WriteDomDiagnostic("CMSDom::GetNodeCount: Invalid argument\n");
    return -1;
  }
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) {
    WriteReplyDiagnostic<E>("CMSDom::GetNodeCount: Failed to get IXMLDOMNodePtr\n");
    return -1;
  }
  ComPtr<IXMLDOMNodeList> selected;
  if (FAILED(from->selectNodes(path, &selected)) || !selected) {
    WriteReplyDiagnostic<E>("CMSDom::GetNodeCount: can not get IXMLDOMNodeList\n");
    return -1;
  }
  long count = 0;
  // The same count as GetNodeList followed by GetNodeListCount, without handing out the list; -1
  // again marks failure.
  return SUCCEEDED(selected->get_length(&count)) ? static_cast<int>(count) : -1;
}

template <DomEdition E>
HRESULT CMSDomSelectOps<E>::GetChildNodes(IUnknown* node, IUnknown** list) {
  if (!list) {
    WriteDomDiagnostic("CMSDom::GetChildNodes: input para is NULL!\n");
    return E_POINTER;
  }
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) {
    WriteDomDiagnostic("CMSDom::GetChildNodes: can not get IXMLDOMNode!\n");
    return E_POINTER;
  }
  ComPtr<IXMLDOMNodeList> children;
  if (FAILED(from->get_childNodes(&children)) || !children) {
    WriteReplyDiagnostic<E>("CMSDom::GetChildNodes: get_childNodes FAILED!\n");
    return E_FAIL;
  }
  // This list is live: it follows later changes to the node's children, unlike the selection from
  // GetNodeList. Code that adds or removes children while walking it by index sees the positions
  // move.
  return HandOut(children.Get(), list);
}

template <DomEdition E>
HRESULT CMSDomSelectOps<E>::GetParentNode(IUnknown* node, IUnknown** parent) {
  if (!parent) {
    WriteDomDiagnostic("CMSDom::GetParentNode: input para is NULL!\n");
    return E_POINTER;
  }
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) {
    WriteDomDiagnostic("CMSDom::GetParentNode: can not get IXMLDOMNode!\n");
    return E_POINTER;
  }
  ComPtr<IXMLDOMNode> up;
  // The document node and attributes have no parent, which shows as a null pointer and becomes
  // E_FAIL here.
  if (FAILED(from->get_parentNode(&up)) || !up) {
    WriteDomDiagnostic("CMSDom::GetParentNode: get_parentNode FAILED!\n");
    return E_FAIL;
  }
  return HandOut(up.Get(), parent);
}

template <DomEdition E>
VARIANT_BOOL CMSDomSelectOps<E>::HasChildNode(IUnknown* node) {
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) {
    WriteDomDiagnostic("CMSDom:: HasChildNode : Can not get IXMDOMNode\n");
    return VARIANT_FALSE;
  }
  VARIANT_BOOL has = VARIANT_FALSE;
  // Child nodes of every kind count, so an element holding only text or a comment gives
  // VARIANT_TRUE.
  return SUCCEEDED(from->hasChildNodes(&has)) && has == VARIANT_TRUE ? VARIANT_TRUE : VARIANT_FALSE;
}

template <DomEdition E>
HRESULT CMSDomSelectOps<E>::GetNodeName(IUnknown* node, CStringEx& name)
  requires kGeneral
{
  // Tested before name is touched, so an argument that is no node leaves the caller's string
  // unchanged. A failure to read the name, further down, empties it and returns the error.
  if (!QueryAs<IXMLDOMNode>(node)) {
    WriteDomDiagnostic("CMSDom::GetNodeName: can not get IXMLDOMNode!\n");
    return E_POINTER;
  }
  CComBSTR text;
  const HRESULT hr = GetNodeNameInternal(node, text.Put());
  try {
    name = text.Get() ? text.Get() : L"";
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return hr;
}

template <DomEdition E>
HRESULT CMSDomSelectOps<E>::GetNodeNameInternal(IUnknown* node, BSTR* name) {
  const ComPtr<IXMLDOMNode> from = QueryAs<IXMLDOMNode>(node);
  if (!from) {
    WriteDomDiagnostic("CMSDom::GetNodeNameInternal: can not get IXMLDOMNode!\n");
    return E_POINTER;
  }
  if (!name) return E_POINTER;
  // Holds the name until it is known to be good, so the caller's pointer is written only on
  // success. Detach then passes ownership, and the caller must free the string.
  CComBSTR text;
  if (FAILED(from->get_nodeName(text.Put())) || !text.Get()) {
    WriteDomDiagnostic("CMSDom::GetNodeNameInternal: get_nodeName FAILED!\n");
    return E_FAIL;
  }
  *name = text.Detach();
  return S_OK;
}

// The text searches and GetNodeName are constrained to kGeneral, so they exist in this
// instantiation and not in the Reply one.
template class CMSDomSelectOps<DomEdition::General>;
template class CMSDomSelectOps<DomEdition::Reply>;

}  // namespace kx::xml
