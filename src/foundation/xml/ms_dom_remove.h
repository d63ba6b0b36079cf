// CMSDom operations that remove nodes and attributes (see ms_dom.h for the contract they share).
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom_edition.h"
#include "platform/bstr.h"

namespace kx::xml {

template <DomEdition E>
class CMSDomRemoveOps {
 public:
  static constexpr bool kGeneral = E == DomEdition::General;
  using CComBSTR = kx::platform::CComBSTR;

  // Detaches node from its parent; E_FAIL for a node without parent.
  static HRESULT RemoveSingleNode(IUnknown* node);
  // Removes the nodes of a list from their parents. The walk reads the list's length before each
  // step and advances by one after each removal: a live list of the parser skips every other node,
  // a selection keeps its items and loses them all.
  static HRESULT RemoveNodes(IUnknown* list);
  // The nodes that path selects under node.
  static HRESULT RemoveNodes(IUnknown* node, const wchar_t* path);
  // The path in the thread's ANSI code page.
  static HRESULT RemoveNodes(IUnknown* node, const char* path);
  // Every child node of every kind, from the last to the first; a failure keeps the ones before.
  static HRESULT RemoveAllChildNodes(IUnknown* node);
  // General only: E_INVALIDARG for NULL, E_POINTER for no element, E_FAIL when the attribute is
  // absent or stays.
  static HRESULT RemoveNodeAttribute(IUnknown* node, const wchar_t* name)
    requires kGeneral;
  static HRESULT RemoveNodeAttribute(IUnknown* node, CComBSTR name)
    requires kGeneral;
};

extern template class CMSDomRemoveOps<DomEdition::General>;
extern template class CMSDomRemoveOps<DomEdition::Reply>;

}  // namespace kx::xml
