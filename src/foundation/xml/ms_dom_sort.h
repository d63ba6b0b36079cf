// CMSDom ordering of element children (see ms_dom.h for the contract it shares).
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom_edition.h"

namespace kx::xml {

// The order that SortChildNodes gives; any other mode value sorts ascending.
inline constexpr int kSortDescending = 2;

template <DomEdition E>
class CMSDomSortOps {
 public:
  static constexpr bool kGeneral = E == DomEdition::General;

  // General only: in every node of the subtree with two or more element children, orders those
  // children by qualified tag name ignoring letter case (stable; mode kSortDescending descending,
  // otherwise ascending). Such a parent keeps only its element children: texts, comments and
  // other nodes between them are dropped. E_FAIL when node is no node.
  static HRESULT SortChildNodes(IUnknown* node, int mode)
    requires kGeneral;
};

extern template class CMSDomSortOps<DomEdition::General>;
extern template class CMSDomSortOps<DomEdition::Reply>;

}  // namespace kx::xml
