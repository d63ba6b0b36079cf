// CMSDom operations that create and place nodes (see ms_dom.h for the contract they share).
//
// A new element has no namespace URI and becomes the parent's last child unless an operation says
// otherwise. Numbers are written "%d", "%f" (six decimals) or "%I64d".
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom_edition.h"
#include "platform/bstr.h"

namespace kx::xml {

template <DomEdition E>
class CMSDomCreateOps {
 public:
  static constexpr bool kGeneral = E == DomEdition::General;
  using CComBSTR = kx::platform::CComBSTR;

  // A new element under parent; node may be NULL. E_INVALIDARG for an empty name, E_POINTER when
  // parent is no node or has no owner document (a document: use CreateRootNode).
  static HRESULT CreateNode(IUnknown* parent, CComBSTR name, IUnknown** node);
  // The same, then the element's text; the result is the creation's (setting the text is not
  // checked).
  static HRESULT CreateNode(IUnknown* parent, CComBSTR name, CComBSTR text, IUnknown** node);
  // The same with the number's text; once the element exists, the result is that of the text.
  static HRESULT CreateNode(IUnknown* parent, CComBSTR name, LONG value, IUnknown** node);
  static HRESULT CreateNode(IUnknown* parent, CComBSTR name, LONG value);
  // General only.
  static HRESULT CreateNode(IUnknown* parent, CComBSTR name, double value, IUnknown** node)
    requires kGeneral;
  static HRESULT CreateNode(IUnknown* parent, CComBSTR name, __int64 value, IUnknown** node)
    requires kGeneral;
  // Appends the root element to an empty document, with its text when text is not empty. root may
  // be NULL; the element is created and appended all the same.
  static HRESULT CreateRootNode(IUnknown* doc, CComBSTR name, CComBSTR text, IUnknown** root);
  // Appends a character-data section with the text to parent (an element, not a document).
  static HRESULT CreateCDATASection(IUnknown* parent, CComBSTR text);
  // General only: appends a comment with the text.
  static HRESULT AddCommentsNode(IUnknown* node, CComBSTR text)
    requires kGeneral;
  // General only: the first comment child whose text, without its surrounding blanks, equals text
  // (case-sensitive).
  static HRESULT GetCommentsNode(IUnknown* node, CComBSTR text, IUnknown** comment)
    requires kGeneral;
  // Appends child to parent, moving it when it already has a parent.
  static HRESULT AppendChildNode(IUnknown* parent, IUnknown* child);
  // General only: a new element just before ref, in ref's parent; node may be NULL.
  static HRESULT InsertNodeBefore(IUnknown* ref, CComBSTR name, IUnknown** node)
    requires kGeneral;
  // General only: a new element just after node. When node is the last child, the new element is
  // created through CreateNode and newNode receives it.
  static HRESULT InsertNodeAfter(IUnknown* node, CComBSTR name, IUnknown** newNode)
    requires kGeneral;
};

extern template class CMSDomCreateOps<DomEdition::General>;
extern template class CMSDomCreateOps<DomEdition::Reply>;

}  // namespace kx::xml
