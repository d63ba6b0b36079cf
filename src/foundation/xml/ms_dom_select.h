// CMSDom operations that select and navigate nodes (see ms_dom.h for the contract they share).
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"
#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom_edition.h"
#include "platform/bstr.h"

namespace kx::xml {

template <DomEdition E>
class CMSDomSelectOps {
 public:
  static constexpr bool kGeneral = E == DomEdition::General;
  using CComBSTR = kx::platform::CComBSTR;

  // The first node that path selects; E_FAIL when none.
  static HRESULT SelectSingleChild(IUnknown* node, CComBSTR path, IUnknown** child);
  // The first selected element whose attribute attrName equals attrValue exactly (case-sensitive).
  static HRESULT SelectSingleChild(IUnknown* node, CComBSTR path, CComBSTR attrName, CComBSTR attrValue,
                                   IUnknown** child);
  // General only: the parent of the first node that path selects whose text equals text (or the
  // decimal text of value). A text holding both an apostrophe and a double quote: E_INVALIDARG.
  static HRESULT SelectNodeByChildText(IUnknown* node, CComBSTR path, CComBSTR text, IUnknown** parent)
    requires kGeneral;
  static HRESULT SelectNodeByChildText(IUnknown* node, CComBSTR path, int value, IUnknown** parent)
    requires kGeneral;
  // TRUE when path selects at least one node.
  static BOOL IsNode(IUnknown* node, CComBSTR path);
  // All nodes that path selects, in document order (possibly none).
  static HRESULT GetNodeList(IUnknown* node, CComBSTR path, IUnknown** list);
  // The number of nodes in a list; -1 on failure.
  static int GetNodeListCount(IUnknown* list);
  static HRESULT GetNodeFromList(IUnknown* list, int index, IUnknown** node);
  // The number of nodes that path selects; -1 on failure.
  static int GetNodeCount(IUnknown* node, CComBSTR path);
  // The direct child nodes.
  static HRESULT GetChildNodes(IUnknown* node, IUnknown** list);
  // E_FAIL for a node without parent (a document, a detached node).
  static HRESULT GetParentNode(IUnknown* node, IUnknown** parent);
  static VARIANT_BOOL HasChildNode(IUnknown* node);
  // General only: the qualified name, emptied when there is none.
  static HRESULT GetNodeName(IUnknown* node, CStringEx& name)
    requires kGeneral;
  static HRESULT GetNodeNameInternal(IUnknown* node, BSTR* name);
};

extern template class CMSDomSelectOps<DomEdition::General>;
extern template class CMSDomSelectOps<DomEdition::Reply>;

}  // namespace kx::xml
