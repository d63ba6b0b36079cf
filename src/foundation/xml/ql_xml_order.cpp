// CQLXML: ordering children, and files.
#include <algorithm>

#include "foundation/xml/ql_xml.h"

namespace {

// Stable and ascending, ignoring letter case; an empty key comes before any other.
template <class Key>
void SortChildren(std::vector<std::unique_ptr<CQLXML>>& children, Key key) {
  struct Keyed {
    CStringEx key;
    size_t order;
    std::unique_ptr<CQLXML> child;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(children.size());
  for (auto& child : children) keyed.push_back({key(*child), keyed.size(), std::move(child)});
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    const int compared = a.key.CompareNoCase(b.key);
    return compared != 0 ? compared < 0 : a.order < b.order;
  });
  children.clear();
  for (Keyed& entry : keyed) children.push_back(std::move(entry.child));
}

}  // namespace

void CQLXML::SortChildrenByChildValue(const wchar_t* name) {
  SortChildren(m_arrChildren, [name](const CQLXML& child) {
    CStringEx value;
    child.GetChildValue(name, value);
    return value;
  });
}

void CQLXML::SortChildrenByValue() {
  SortChildren(m_arrChildren, [](const CQLXML& child) {
    CStringEx value;
    child.GetValue(value);
    return value;
  });
}

void CQLXML::LoadFile(const wchar_t* path) {
  CStringEx text;
  text.LoadFromFile(path);
  RemoveAllChildren();
  Parse(text);
}

BOOL CQLXML::SaveFile(const wchar_t* path) {
  CStringEx xml;
  GetXML(xml);
  return xml.SaveToFile(path);
}
