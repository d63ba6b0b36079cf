// CMSDom: stateless operations on documents and nodes of the system XML parser.
//
// Two editions share one implementation and differ only where the operations say:
//   CMSDom       the general edition, on the MSXML 3.0 class DOMDocument30;
//   CMSDomReply  the reply edition for meeting-list replies, on the version-independent DOMDocument;
//                it writes some diagnostic lines that the general edition leaves out.
// An operation marked "general only" or "reply only" exists only in that edition.
//
// What every operation keeps to:
// - Node arguments are any parser object; the operation asks it for the interface it needs, and one
//   that lacks it counts as missing. Node and list outputs receive a new IUnknown reference, BSTR
//   outputs a new BSTR; the caller releases and frees them.
// - Outputs are written only on success unless the operation says otherwise.
// - Results: S_OK, E_INVALIDARG, E_POINTER, E_FAIL, E_OUTOFMEMORY or the parser's code; counts
//   are -1 on failure.
// - Paths are the parser's selection, relative to the node given ("/" and "//" start at the
//   document). Prefixed names match qualified names as written; no namespace mapping is declared.
// - The text of a node is the character data of the node and all its descendants.
// - Every failure writes its one diagnostic line to the debugger output (OutputDebugString), not to
//   the trace library. No exception leaves an operation.
// - A text or file with a document type declaration does not load (the document is left empty),
//   so no entity is ever resolved or expanded from one.
// - The operations do not initialise COM. A document, and every node of it, is used only on the
//   thread that created it; otherwise any thread may call.
#pragma once

#include "foundation/xml/ms_dom_attributes.h"
#include "foundation/xml/ms_dom_copy.h"
#include "foundation/xml/ms_dom_create.h"
#include "foundation/xml/ms_dom_document.h"
#include "foundation/xml/ms_dom_edition.h"
#include "foundation/xml/ms_dom_meeting_list.h"
#include "foundation/xml/ms_dom_remove.h"
#include "foundation/xml/ms_dom_select.h"
#include "foundation/xml/ms_dom_set.h"
#include "foundation/xml/ms_dom_sort.h"
#include "foundation/xml/ms_dom_values.h"

namespace kx::xml {

template <DomEdition E>
class CMSDomT : public CMSDomDocumentOps<E>,
                public CMSDomSelectOps<E>,
                public CMSDomValueOps<E>,
                public CMSDomAttributeOps<E>,
                public CMSDomCreateOps<E>,
                public CMSDomCopyOps<E>,
                public CMSDomRemoveOps<E>,
                public CMSDomSetOps<E>,
                public CMSDomSortOps<E>,
                public CMSDomMeetingListOps<E> {
 public:
  // The class has no state and is never instantiated; the destructor is virtual so that an
  // instance could still be destroyed through a base pointer.
  virtual ~CMSDomT() = default;
};

}  // namespace kx::xml

using CMSDom = kx::xml::CMSDomT<kx::xml::DomEdition::General>;
using CMSDomReply = kx::xml::CMSDomT<kx::xml::DomEdition::Reply>;
