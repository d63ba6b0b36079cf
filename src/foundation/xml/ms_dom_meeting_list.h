// The reply edition's post-processing of meeting-list replies (see ms_dom.h for the contract it
// shares). A reply to the two-list meeting request holds, under "serv:message":
//   serv:header/serv:response   one per list, each with a "serv:result" of SUCCESS or FAILURE;
//   serv:body/serv:bodyContent  one per list in the same order, holding "ep:session" elements
//                               (each identified by the text of its first "ep:confID") and one
//                               "ep:matchingRecords" with a "serv:total".
// Call RemoveListMeetingError, then CombineListMeetingSummary; afterwards the document holds one
// list without repeated meetings whose total is its number of sessions.
//
// A meeting identifier is compared ignoring letter case; one of fewer than five characters counts
// as none, and such a session is never merged. The three operations without result report only
// through their diagnostic lines, which carry no line feed. The work is linear in the number of
// sessions. Document's thread.
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom_edition.h"

namespace kx::xml {

template <DomEdition E>
class CMSDomMeetingListOps {
 public:
  static constexpr bool kReply = E == DomEdition::Reply;

  // Of a reply with two responses and two lists: both results SUCCESS (ignoring case) drop the
  // second response; a first result FAILURE drops the first response and list, else a second
  // result FAILURE the second ones. A result shorter than two characters changes nothing.
  static void RemoveListMeetingError(IUnknown* doc)
    requires kReply;
  // Appends to the first list deep copies of the second list's sessions whose meeting it does not
  // hold yet, in their order, removes the second list, and then calls UpdateSNMeetingCount (also
  // when there was nothing to merge).
  static void CombineListMeetingSummary(IUnknown* doc)
    requires kReply;
  // TRUE when a child of body carries the meeting identifier confID.
  static BOOL IsMeetingExists(IUnknown* body, const wchar_t* confID)
    requires kReply;
  // The number of sessions of all lists becomes the text of the first list's total.
  static void UpdateSNMeetingCount(IUnknown* doc)
    requires kReply;
};

extern template class CMSDomMeetingListOps<DomEdition::General>;
extern template class CMSDomMeetingListOps<DomEdition::Reply>;

}  // namespace kx::xml
