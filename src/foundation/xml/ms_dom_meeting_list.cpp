/*
 * Edits a meeting-list reply in place so that two answered lists become one.
 * RemoveListMeetingError first reads both results and drops the parts of a failed list, or just
 * the second response when both succeeded. CombineListMeetingSummary then merges the two lists if
 * both are still there and ends by calling UpdateSNMeetingCount, which recounts the sessions. The
 * operations share no state but the document itself, so each one sees what the one before it left,
 * including a half-finished change.
 */
#include "foundation/xml/ms_dom_meeting_list.h"

#include <cwchar>
#include <cwctype>
#include <iterator>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/text/string_ex.h"
#include "foundation/xml/dom_children.h"
#include "foundation/xml/dom_diagnostic.h"
#include "foundation/xml/dom_query.h"
#include "foundation/xml/ms_dom.h"

namespace kx::xml {
namespace {

using Microsoft::WRL::ComPtr;

constexpr wchar_t kResponses[] = L"serv:header/serv:response";
constexpr wchar_t kLists[] = L"serv:body/serv:bodyContent";
constexpr wchar_t kResult[] = L"serv:result";
constexpr wchar_t kAllLists[] = L"//serv:body/serv:bodyContent";
constexpr wchar_t kAllSessions[] = L"//serv:body/serv:bodyContent/ep:session";
constexpr wchar_t kFirstTotal[] = L"//serv:body/serv:bodyContent/ep:matchingRecords/serv:total";
constexpr wchar_t kMeetingId[] = L"ep:confID";
constexpr wchar_t kSuccess[] = L"SUCCESS";
constexpr wchar_t kFailure[] = L"FAILURE";
// Shorter identifiers are no meeting's; shorter results are no result.
constexpr int kMinMeetingIdLength = 5;
constexpr int kMinResultLength = 2;

using Reply = CMSDomT<DomEdition::Reply>;

// The root element of doc; writes the line for a missing document or root.
ComPtr<IUnknown> RootOf(IUnknown* doc, const char* noDocumentLine, const char* noRootLine) {
  ComPtr<IUnknown> root;
  if (!QueryAs<IXMLDOMDocument>(doc)) {
    WriteDomDiagnostic(noDocumentLine);
    return root;
  }
  if (FAILED(Reply::GetRootNode(doc, &root))) {
    WriteDomDiagnostic(noRootLine);
    root.Reset();
  }
  return root;
}

// The first two nodes that path selects under node, or false when there are fewer.
bool FirstTwo(IUnknown* node, const wchar_t* path, ComPtr<IUnknown>& first, ComPtr<IUnknown>& second) {
  ComPtr<IUnknown> list;
  // GetNodeListCount gives -1 for an unreadable list, so the comparison with 2 covers that failure
  // too. A third match is ignored.
  if (FAILED(Reply::GetNodeList(node, path, &list)) || Reply::GetNodeListCount(list.Get()) < 2) return false;
  return SUCCEEDED(Reply::GetNodeFromList(list.Get(), 0, &first)) &&
         SUCCEEDED(Reply::GetNodeFromList(list.Get(), 1, &second));
}

// The text of the first match of path under node; empty when there is none.
CStringEx FirstText(IUnknown* node, const wchar_t* path) {
  CStringEx text;
  Reply::GetChildNodeValue(node, path, text);
  return text;
}

// The key under which identifiers compare ignoring letter case, unit by unit as CompareNoCase.
std::wstring CaseKey(const CStringEx& id) {
  // Lowering each unit gives AB123 and ab123 the same key, so a hash set can stand in for pairwise
  // CompareNoCase calls.
  std::wstring key(id.GetString(), static_cast<size_t>(id.GetLength()));
  for (wchar_t& unit : key) unit = static_cast<wchar_t>(std::towlower(unit));
  return key;
}

// The meeting identifier of a list's child, or empty (with its line) when it carries none.
CStringEx MeetingIdOf(IXMLDOMNode* child, const char* noIdLine) {
  // A list's children include ep:matchingRecords as well as sessions; a child without an
  // identifier ends up on the diagnostic path below. Five characters pass, four count as missing,
  // and callers test the length of the returned string.
  CStringEx id = FirstText(child, kMeetingId);
  if (id.GetLength() >= kMinMeetingIdLength) return id;
  WriteDomDiagnostic(noIdLine);
  return {};
}

}  // namespace

template <DomEdition E>
void CMSDomMeetingListOps<E>::RemoveListMeetingError(IUnknown* doc)
  requires kReply
{
  try {
    const ComPtr<IUnknown> root = RootOf(doc, "Input DOM is NULL. Cannogt RemoveListMeetingError",
                                         "Root is NULL. Cannot RemoveListMeetingError");
    if (!root) return;
    // All four nodes are held before anything is removed, because selecting by position after a
    // removal would find other nodes. Unless both pairs exist, the reply stays as it is.
    ComPtr<IUnknown> response1, response2, list1, list2;
    if (!FirstTwo(root.Get(), kResponses, response1, response2) ||
        !FirstTwo(root.Get(), kLists, list1, list2))
      return;
    const CStringEx result1 = FirstText(response1.Get(), kResult);
    const CStringEx result2 = FirstText(response2.Get(), kResult);
    // Only the extra response goes. Both lists stay in the body, because CombineListMeetingSummary
    // needs the second one for its merge.
    if (result1.CompareNoCase(kSuccess) == 0 && result2.CompareNoCase(kSuccess) == 0) {
      Reply::RemoveSingleNode(response2.Get());
      return;
    }
    if (result1.GetLength() < kMinResultLength) {
      WriteDomDiagnostic("incorrect result. RemoveListMeetingError");
      return;
    }
    // Decided before the second result is looked at: with FAILURE twice only the first pair goes,
    // and the second FAILURE stays in the header for the reader of the reply.
    if (result1.CompareNoCase(kFailure) == 0) {
      Reply::RemoveSingleNode(response1.Get());
      Reply::RemoveSingleNode(list1.Get());
      return;
    }
    if (result2.GetLength() < kMinResultLength) {
      WriteDomDiagnostic("incorrect result. RemoveListMeetingError");
      return;
    }
    // Reached when the first result is SUCCESS or some other text of at least two characters;
    // SUCCESS then FAILURE leaves just the first response and list.
    if (result2.CompareNoCase(kFailure) == 0) {
      Reply::RemoveSingleNode(response2.Get());
      Reply::RemoveSingleNode(list2.Get());
    }
  } catch (const std::bad_alloc&) {
    // The reply stays as far as it was changed; its reader sees what the site sent.
    WriteDomDiagnostic("Out of memory. RemoveListMeetingError");
  }
}

template <DomEdition E>
void CMSDomMeetingListOps<E>::CombineListMeetingSummary(IUnknown* doc)
  requires kReply
{
  try {
    // The merge runs in a lambda so that its early returns leave only the merge; the recount after
    // it still runs in each of those cases.
    [&] {
      const ComPtr<IUnknown> root = RootOf(doc, "Input DOM is NULL. Cannogt Combine List Meeting Summary",
                                           "Root is NULL. Cannogt Combine List Meeting Summary");
      if (!root) return;
      ComPtr<IUnknown> lists;
      if (FAILED(Reply::GetNodeList(root.Get(), kAllLists, &lists))) {
        WriteDomDiagnostic("Cannot get Body List. Cannogt Combine List Meeting Summary");
        return;
      }
      // Also the way out after RemoveListMeetingError has dropped a failed list: one list is left
      // and only its total needs refreshing.
      if (Reply::GetNodeListCount(lists.Get()) < 2) {
        WriteDomDiagnostic("Body Length is smaller than 2. Cannogt Combine List Meeting Summary");
        return;
      }
      ComPtr<IUnknown> first, second;
      if (FAILED(Reply::GetNodeFromList(lists.Get(), 0, &first))) {
        WriteDomDiagnostic("First Body is NULL. Cannogt Combine List Meeting Summary");
        return;
      }
      if (FAILED(Reply::GetNodeFromList(lists.Get(), 1, &second))) {
        WriteDomDiagnostic("2nd Body is NULL. Cannogt Combine List Meeting Summary");
        return;
      }
      const ComPtr<IXMLDOMNode> firstList = QueryAs<IXMLDOMNode>(first.Get());
      const ComPtr<IXMLDOMNode> secondList = QueryAs<IXMLDOMNode>(second.Get());
      std::vector<IXMLDOMNodePtr> listed, offered;
      if (!SnapshotChildren(firstList.Get(), listed) || !SnapshotChildren(secondList.Get(), offered)) {
        WriteDomDiagnostic("Cannot find session in Body 2. Cannogt Combine List Meeting Summary");
        return;
      }
      // The first list's meetings are gathered once, and every merged one joins them, so that the
      // merge stays linear in the number of sessions.
      std::unordered_set<std::wstring> known;
      for (const IXMLDOMNodePtr& child : listed) {
        const CStringEx id =
            MeetingIdOf(child.Get(), "Incorrect Meeting ID. ignore the node.  CMSDom::IsMeetingExists");
        if (id.GetLength() != 0) known.insert(CaseKey(id));
      }
      for (const IXMLDOMNodePtr& child : offered) {
        const CStringEx id = MeetingIdOf(child.Get(), "Incorrect Meeting ID. ignore the node");
        if (id.GetLength() == 0) continue;
        // insert reports false for a key already present, so one call both tests and records. With
        // 11111 in the first list and 22222, 22222 in the second, the first 22222 is copied, the
        // next is skipped, and the first list ends with two sessions.
        if (!known.insert(CaseKey(id)).second) {
          WriteDomDiagnostic("Meeting has already been listed");
          WriteDomDiagnostic(id.GetString());
          continue;
        }
        WriteDomDiagnostic("Meeting is not listed");
        WriteDomDiagnostic(id.GetString());
        ComPtr<IUnknown> copy;
        if (SUCCEEDED(Reply::CloneNode(child.Get(), &copy)))
          Reply::AppendChildNode(firstList.Get(), copy.Get());
      }
      // Comes after the walk that copies from this list and before the recount:
      // UpdateSNMeetingCount counts the sessions of all lists and would otherwise count the copied
      // meetings twice.
      Reply::RemoveSingleNode(secondList.Get());
    }();
  } catch (const std::bad_alloc&) {
    // Whatever was merged stays; the total below still counts what the document holds.
    WriteDomDiagnostic("Out of memory. Cannogt Combine List Meeting Summary");
  }
  UpdateSNMeetingCount(doc);
}

template <DomEdition E>
BOOL CMSDomMeetingListOps<E>::IsMeetingExists(IUnknown* body, const wchar_t* confID)
  requires kReply
{
  const ComPtr<IXMLDOMNode> list = QueryAs<IXMLDOMNode>(body);
  if (!list || !confID) {
    WriteDomDiagnostic("Input Error: CMSDom::IsMeetingExists");
    return FALSE;
  }
  try {
    std::vector<IXMLDOMNodePtr> children;
    if (!SnapshotChildren(list.Get(), children)) {
      WriteDomDiagnostic("Cannot find session in spNode. spNode");
      return FALSE;
    }
    // Stops at the first match. Identifiers under five characters come back empty from
    // MeetingIdOf, so a confID that short matches nothing and gives FALSE.
    for (const IXMLDOMNodePtr& child : children) {
      const CStringEx id =
          MeetingIdOf(child.Get(), "Incorrect Meeting ID. ignore the node.  CMSDom::IsMeetingExists");
      if (id.GetLength() != 0 && id.CompareNoCase(confID) == 0) return TRUE;
    }
  } catch (const std::bad_alloc&) {
    // Falls through to FALSE, so FALSE can also mean that the search did not finish.
    WriteDomDiagnostic("Out of memory. CMSDom::IsMeetingExists");
  }
  return FALSE;
}

template <DomEdition E>
void CMSDomMeetingListOps<E>::UpdateSNMeetingCount(IUnknown* doc)
  requires kReply
{
  const ComPtr<IUnknown> root = RootOf(doc, "Input DOM is NULL. Cannogt UpdateSNMeetingCount",
                                       "Root is NULL. Cannot UpdateSNMeetingCount");
  if (!root) return;
  ComPtr<IUnknown> sessions;
  if (FAILED(Reply::GetNodeList(root.Get(), kAllSessions, &sessions))) {
    WriteDomDiagnostic("Cannot get spSessionList. UpdateSNMeetingCount");
    return;
  }
  const int count = Reply::GetNodeListCount(sessions.Get());
  // -1 marks an unreadable list, and the old total then stays. Zero is a valid count and is
  // written as 0.
  if (count < 0) return;
  wchar_t total[16] = {};
  std::swprintf(total, std::size(total), L"%d", count);
  Reply::SetChildNodeValue(root.Get(), kFirstTotal, total);
}

// kReply is false for this edition, so the instantiation carries none of the constrained
// operations.
template class CMSDomMeetingListOps<DomEdition::General>;
template class CMSDomMeetingListOps<DomEdition::Reply>;

}  // namespace kx::xml
