#include "foundation/xml/ms_dom_sort.h"

#include <algorithm>
#include <deque>
#include <new>
#include <vector>

#include "foundation/text/string_ex.h"
#include "foundation/xml/dom_children.h"
#include "foundation/xml/dom_query.h"
#include "foundation/xml/ms_dom.h"
#include "platform/bstr.h"

namespace kx::xml {
namespace {

struct SortEntry {
  CStringEx name;
  IXMLDOMNodePtr element;
  int mode;
  // The place in the document, which keeps equal names in their order.
  size_t order;
};

// Orders the element children of parent by name and puts them back without the other children.
template <DomEdition E>
void ReorderElements(IXMLDOMNode* parent, std::vector<SortEntry>& entries) {
  const bool descending = entries.front().mode == kSortDescending;
  std::sort(entries.begin(), entries.end(), [descending](const SortEntry& a, const SortEntry& b) {
    const int compared = descending ? b.name.CompareNoCase(a.name) : a.name.CompareNoCase(b.name);
    return compared != 0 ? compared < 0 : a.order < b.order;
  });
  if (FAILED(CMSDomT<E>::RemoveAllChildNodes(parent))) return;
  for (const SortEntry& entry : entries) {
    if (FAILED(CMSDomT<E>::AppendChildNode(parent, entry.element.Get()))) return;
  }
}

}  // namespace

template <DomEdition E>
HRESULT CMSDomSortOps<E>::SortChildNodes(IUnknown* node, int mode)
  requires kGeneral
{
  IXMLDOMNodePtr root = QueryAs<IXMLDOMNode>(node);
  if (!root) return E_FAIL;
  try {
    // Breadth first; a parent's children are queued before it is reordered, so the subtrees of
    // moved elements are still visited.
    std::deque<IXMLDOMNodePtr> queue{std::move(root)};
    std::vector<IXMLDOMNodePtr> children;
    std::vector<SortEntry> entries;
    while (!queue.empty()) {
      const IXMLDOMNodePtr parent = std::move(queue.front());
      queue.pop_front();
      SnapshotChildren(parent.Get(), children);
      entries.clear();
      for (IXMLDOMNodePtr& child : children) {
        if (NodeTypeOf(child.Get()) == NODE_ELEMENT) {
          kx::platform::CComBSTR name;
          child->get_nodeName(name.Put());
          entries.push_back({CStringEx(name.Get() ? name.Get() : L""), child, mode, entries.size()});
        }
        queue.push_back(std::move(child));
      }
      if (entries.size() >= 2) ReorderElements<E>(parent.Get(), entries);
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

template class CMSDomSortOps<DomEdition::General>;
template class CMSDomSortOps<DomEdition::Reply>;

}  // namespace kx::xml
