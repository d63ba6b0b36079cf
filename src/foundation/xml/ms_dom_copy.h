// CMSDom operations that copy and clone nodes and documents (see ms_dom.h for the contract they
// share).
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom_edition.h"
#include "platform/bstr.h"

namespace kx::xml {

template <DomEdition E>
class CMSDomCopyOps {
 public:
  static constexpr bool kGeneral = E == DomEdition::General;
  using CComBSTR = kx::platform::CComBSTR;

  // A deep copy of node (descendants and attributes), attached nowhere.
  static HRESULT CloneNode(IUnknown* node, IUnknown** clone);
  // A new document of this edition loaded with the text of doc.
  static HRESULT CloneDocument(IUnknown* doc, IUnknown** copy);
  // Appends deep copies of all children of src to dst, keeping every node kind, namespaces and
  // attributes. On a failure the copies made so far stay.
  static HRESULT MapAllChildNodes(IUnknown* dst, IUnknown* src);
  // General only: rebuilds every child of src under dst by CopyChildNodeByDeep, by name and
  // without namespace URIs.
  static HRESULT MapAllChildNodesIgnoreNS(IUnknown* dst, IUnknown* src)
    requires kGeneral;
  // General only: rebuilds src and its subtree under dstParent. Elements are created by qualified
  // name without namespace URI and get src's attributes through CopyNodeAttributes; texts and
  // character-data sections are appended in their places, so mixed content keeps its order;
  // comments and processing instructions are left out.
  static HRESULT CopyChildNodeByDeep(IUnknown* src, IUnknown* dstParent)
    requires kGeneral;
  // General only: sets every attribute of src with a text value on dstElement, except "xmlns"
  // itself (prefixed declarations travel as plain attributes). Always S_OK.
  static HRESULT CopyNodeAttributes(IUnknown* src, IUnknown* dstElement)
    requires kGeneral;
  // General only: the node that dstName selects under dstParent (created by that name when there
  // is none, emptied when there is) receives deep copies of the children of the node that srcPath
  // selects under srcParent.
  static HRESULT ReplaceChildNodes(IUnknown* dstParent, CComBSTR dstName, IUnknown* srcParent,
                                   CComBSTR srcPath)
    requires kGeneral;
};

extern template class CMSDomCopyOps<DomEdition::General>;
extern template class CMSDomCopyOps<DomEdition::Reply>;

}  // namespace kx::xml
