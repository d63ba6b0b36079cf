/*
 * Adds elements, comments and character-data sections to an existing XML tree, and finds comments
 * in it. An operation turns the caller's IUnknown into a node, has that node's owner document make
 * the new one, and then attaches it, so a failure before the last step leaves the tree as it was.
 * The text and number forms build on the plain CreateNode and set the text afterwards through
 * CMSDomT; an element whose text could not be set therefore stays in the tree. InsertNodeAfter
 * hands its work to InsertNodeBefore or CreateNode. The functions keep no state between calls;
 * everything lives in the caller's document.
 */
#include "foundation/xml/ms_dom_create.h"

#include <string_view>

#include "foundation/xml/dom_build.h"
#include "foundation/xml/dom_diagnostic.h"
#include "foundation/xml/dom_query.h"
#include "foundation/xml/ms_dom.h"
#include "platform/variant.h"

namespace kx::xml {
namespace {

using kx::platform::CComBSTR;
using Microsoft::WRL::ComPtr;

// The number forms of CreateNode: once the element exists, the result is that of its text.
template <DomEdition E>
HRESULT CreateWithNumber(IUnknown* parent, CComBSTR name, CComBSTR text, IUnknown** node) {
  // Tested before anything is created, so a number whose text could not be allocated adds no empty
  // element to parent.
  if (!text.Get()) return E_OUTOFMEMORY;
  ComPtr<IUnknown> created;
  const HRESULT hr = CMSDomT<E>::CreateNode(parent, std::move(name), &created);
  if (FAILED(hr)) return hr;
  // By now the element is attached. It is handed out even if setting the text fails, so a caller
  // can get a failed result together with a node that is in the tree.
  const HRESULT set = CMSDomT<E>::SetNodeValueInternal(created.Get(), text);
  if (node) HandOut(created.Get(), node);
  return set;
}

// A comment's text without the spaces at both ends; only spaces count here.
std::wstring_view WithoutBlanks(BSTR text) noexcept {
  // The length comes from the BSTR and not from a terminator, and SysStringLen gives 0 for NULL.
  // The view borrows text's buffer and must not outlive it. For "  a b " the first other character
  // is at 2 and the last at 4, so 3 characters from 2 on remain: "a b", with the inner space kept.
  // Tabs and line feeds are not stripped.
  std::wstring_view view(text ? text : L"", ::SysStringLen(text));
  const size_t first = view.find_first_not_of(L' ');
  if (first == std::wstring_view::npos) return {};
  return view.substr(first, view.find_last_not_of(L' ') - first + 1);
}

}  // namespace

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::CreateNode(IUnknown* parent, CComBSTR name, IUnknown** node) {
  if (name.IsEmpty()) {
    WriteDomDiagnostic("CMSDom::CreateNode: Invalid argument\n");
    return E_INVALIDARG;
  }
  const ComPtr<IXMLDOMNode> target = QueryAs<IXMLDOMNode>(parent);
  if (!target) {
    WriteDomDiagnostic("CMSDom::CreateNode: Failed to get IXMLDOMNodePtr\n");
    return E_POINTER;
  }
  // Nodes are made by a document, and using the target's own one keeps the new element in the tree
  // it is about to join.
  const ComPtr<IXMLDOMDocument> document = OwnerDocument(target.Get());
  if (!document) {
    WriteDomDiagnostic("CMSDom::CreateNode: Failed to get ownerDocument\n");
    return E_POINTER;
  }
  IXMLDOMNodePtr element;
  if (FAILED(NewElement(document.Get(), name, element))) return E_FAIL;
  IXMLDOMNodePtr appended;
  // Until this call the element belongs to the document but hangs nowhere; if appending fails, its
  // last reference goes with the local pointer and the tree is unchanged. A success code without a
  // node counts as a failure too.
  if (FAILED(target->appendChild(element.Get(), &appended)) || !appended) return E_FAIL;
  if (node) HandOut(appended.Get(), node);
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::CreateNode(IUnknown* parent, CComBSTR name, CComBSTR text, IUnknown** node) {
  ComPtr<IUnknown> created;
  const HRESULT hr = CreateNode(parent, std::move(name), &created);
  if (FAILED(hr)) return hr;
  // The result is dropped here, unlike in CreateWithNumber: a caller that must know whether the
  // text arrived has to read it back or set it itself.
  CMSDomT<E>::SetNodeValueInternal(created.Get(), text);
  if (node) HandOut(created.Get(), node);
  return hr;
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::CreateNode(IUnknown* parent, CComBSTR name, LONG value, IUnknown** node) {
  return CreateWithNumber<E>(parent, std::move(name), NumberText(value), node);
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::CreateNode(IUnknown* parent, CComBSTR name, LONG value) {
  // Without an out parameter the new element is reachable only through the tree, as parent's last
  // child.
  return CreateWithNumber<E>(parent, std::move(name), NumberText(value), nullptr);
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::CreateNode(IUnknown* parent, CComBSTR name, double value, IUnknown** node)
  requires kGeneral
{
  return CreateWithNumber<E>(parent, std::move(name), NumberText(value), node);
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::CreateNode(IUnknown* parent, CComBSTR name, __int64 value, IUnknown** node)
  requires kGeneral
{
  return CreateWithNumber<E>(parent, std::move(name), NumberText(value), node);
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::CreateRootNode(IUnknown* doc, CComBSTR name, CComBSTR text, IUnknown** root) {
  // The document itself is the parent here, which is why CreateNode cannot do this job: it looks
  // for an owner document, and a document has none.
  const ComPtr<IXMLDOMDocument> document = QueryAs<IXMLDOMDocument>(doc);
  if (!document || name.IsEmpty()) {
    WriteDomDiagnostic("CMSDom::CreateRootNode: can not get IXMLDOMDocument or bstrPath is empty!\n");
    return E_FAIL;
  }
  IXMLDOMNodePtr element;
  if (const HRESULT hr = NewElement(document.Get(), name, element); FAILED(hr)) {
    WriteDomDiagnostic("CMSDom::CreateRootNode: createElement FAILED!\n");
    return hr;
  }
  IXMLDOMNodePtr appended;
  // A document holds at most one element at its top level, so this fails when doc already has a
  // root, and the existing root stays.
  if (FAILED(document->appendChild(element.Get(), &appended)) || !appended) {
    WriteDomDiagnostic("CMSDom::CreateRootNode: appendChild FAILED!\n");
    return E_FAIL;
  }
  // Every text that is not empty is kept, a single character too.
  if (!text.IsEmpty()) CMSDomT<E>::SetNodeValueInternal(appended.Get(), text);
  // The root is already in place, so a failure from HandOut means only that the caller did not get
  // the pointer.
  return root ? HandOut(appended.Get(), root) : S_OK;
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::CreateCDATASection(IUnknown* parent, CComBSTR text) {
  const ComPtr<IXMLDOMNode> target = QueryAs<IXMLDOMNode>(parent);
  if (!target) {
    WriteDomDiagnostic("CMSDom::CreateCDATASection: can not get IXMLDOMNode interface!\n");
    return E_FAIL;
  }
  // The section can be made only by the document that owns target, and a target without an owner
  // ends in E_FAIL here, where CreateNode and AddCommentsNode return E_POINTER.
  const ComPtr<IXMLDOMDocument> document = OwnerDocument(target.Get());
  if (!document) {
    WriteDomDiagnostic("CMSDom::CreateCDATASection: can not get ownerdocument!\n");
    return E_FAIL;
  }
  ComPtr<IXMLDOMCDATASection> section;
  if (FAILED(document->createCDATASection(text.Get() ? text.Get() : const_cast<BSTR>(L""), &section)) ||
      !section) {
    WriteDomDiagnostic("CMSDom::CreateCDATASection: raw_createCDATASection FAILED!\n");
    return E_FAIL;
  }
  IXMLDOMNodePtr appended;
  return SUCCEEDED(target->appendChild(section.Get(), &appended)) && appended ? S_OK : E_FAIL;
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::AddCommentsNode(IUnknown* node, CComBSTR text)
  requires kGeneral
{
  const ComPtr<IXMLDOMNode> target = QueryAs<IXMLDOMNode>(node);
  if (!target) {
    WriteDomDiagnostic("CMSDom::AddCommentsNode: Failed to get IXMLDOMNodePtr\n");
    return E_POINTER;
  }
  const ComPtr<IXMLDOMDocument> document = OwnerDocument(target.Get());
  if (!document) {
    WriteDomDiagnostic("CMSDom::AddCommentsNode: Failed to get ownerDocument\n");
    return E_POINTER;
  }
  ComPtr<IXMLDOMComment> comment;
  if (FAILED(document->createComment(text.Get() ? text.Get() : const_cast<BSTR>(L""), &comment)) || !comment)
    return E_FAIL;
  IXMLDOMNodePtr appended;
  return SUCCEEDED(target->appendChild(comment.Get(), &appended)) && appended ? S_OK : E_FAIL;
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::GetCommentsNode(IUnknown* node, CComBSTR text, IUnknown** comment)
  requires kGeneral
{
  if (!comment) {
    WriteDomDiagnostic("CMSDom::GetCommentsNode: output ppINode is NULL!\n");
    return E_POINTER;
  }
  const ComPtr<IXMLDOMNode> target = QueryAs<IXMLDOMNode>(node);
  if (!target) {
    WriteDomDiagnostic("CMSDom::GetCommentsNode: Failed to get IXMLDOMNodePtr\n");
    return E_POINTER;
  }
  // The owner is not needed for the search; the test makes a document node fail with E_POINTER,
  // the same answer AddCommentsNode gives for it.
  if (!OwnerDocument(target.Get())) {
    WriteDomDiagnostic("CMSDom::GetCommentsNode: Failed to get ownerDocument\n");
    return E_POINTER;
  }
  // Taken as passed: only the comment's side is trimmed below, so a text with a space at either
  // end matches nothing. The view points into the by-value parameter, which lives until the
  // function returns.
  const std::wstring_view wanted(text.Get() ? text.Get() : L"", text.Length());
  IXMLDOMNodePtr child;
  if (FAILED(target->get_firstChild(&child))) return E_FAIL;
  // The step sits in the loop header so that each continue below still moves on to the next
  // sibling. A sibling that cannot be read ends the loop as the end of the list does, and the
  // caller gets the E_FAIL of a comment not found. Only direct children are visited.
  for (; child; child = [&] {
         IXMLDOMNodePtr next;
         if (FAILED(child->get_nextSibling(&next))) next.Reset();
         return next;
       }()) {
    DOMNodeType type = NODE_INVALID;
    if (FAILED(child->get_nodeType(&type)) || type != NODE_COMMENT) continue;
    CComBSTR content;
    if (FAILED(child->get_text(content.Put())) || WithoutBlanks(content) != wanted) continue;
    if (FAILED(HandOut(child.Get(), comment))) {
      WriteDomDiagnostic("CMSDom::GetCommentsNode: QueryInterface IID_IUnknown failed!\n");
      return E_FAIL;
    }
    return S_OK;
  }
  return E_FAIL;
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::AppendChildNode(IUnknown* parent, IUnknown* child) {
  const ComPtr<IXMLDOMNode> target = QueryAs<IXMLDOMNode>(parent);
  const ComPtr<IXMLDOMNode> appendee = QueryAs<IXMLDOMNode>(child);
  if (!target || !appendee) {
    WriteDomDiagnostic("CMSDom::AppendChildNode: Input para is NULL!\n");
    return E_INVALIDARG;
  }
  IXMLDOMNodePtr appended;
  if (FAILED(target->appendChild(appendee.Get(), &appended)) || !appended) {
    WriteDomDiagnostic("CMSDom::AppendChildNode: appendChild failed!\n");
    return E_FAIL;
  }
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::InsertNodeBefore(IUnknown* ref, CComBSTR name, IUnknown** node)
  requires kGeneral
{
  if (!ref) return E_INVALIDARG;
  const ComPtr<IXMLDOMNode> before = QueryAs<IXMLDOMNode>(ref);
  if (!before || name.IsEmpty()) return E_FAIL;
  IXMLDOMNodePtr parent;
  // A detached node or a document has no parent and is refused here. When ref is the root element,
  // the parent is the document, which takes no second element, so the insertion below fails with
  // E_FAIL.
  if (FAILED(before->get_parentNode(&parent)) || !parent) return E_FAIL;
  const ComPtr<IXMLDOMDocument> document = OwnerDocument(before.Get());
  IXMLDOMNodePtr element;
  if (!document || FAILED(NewElement(document.Get(), name, element))) return E_FAIL;
  IXMLDOMNodePtr inserted;
  if (FAILED(parent->insertBefore(element.Get(), kx::platform::CComVariant(before.Get()), &inserted)) ||
      !inserted)
    return E_FAIL;
  if (node) HandOut(inserted.Get(), node);
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomCreateOps<E>::InsertNodeAfter(IUnknown* node, CComBSTR name, IUnknown** newNode)
  requires kGeneral
{
  const ComPtr<IXMLDOMNode> after = QueryAs<IXMLDOMNode>(node);
  if (!after) return E_INVALIDARG;
  IXMLDOMNodePtr next;
  // With children a and b, inserting after a means inserting before b, while b has no next sibling
  // and the new element is appended to the parent. The sibling may be a text or comment, so the
  // new element lands directly behind node in either case. An empty name gives E_FAIL on the first
  // path and E_INVALIDARG from CreateNode on the second.
  if (SUCCEEDED(after->get_nextSibling(&next)) && next)
    return InsertNodeBefore(next.Get(), std::move(name), newNode);
  ComPtr<IUnknown> parent;
  if (const HRESULT hr = CMSDomT<E>::GetParentNode(after.Get(), &parent); FAILED(hr)) return hr;
  return CreateNode(parent.Get(), std::move(name), newNode);
}

// The header declares both editions extern, so other sources link against the code generated here.
// Members constrained by kGeneral are left out of the Reply instantiation.
template class CMSDomCreateOps<DomEdition::General>;
template class CMSDomCreateOps<DomEdition::Reply>;

}  // namespace kx::xml
