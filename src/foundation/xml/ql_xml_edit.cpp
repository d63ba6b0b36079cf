// CQLXML: building, editing and removing.
#include <algorithm>
#include <iterator>

#include "foundation/xml/ql_xml.h"
#include "foundation/xml/ql_xml_escape.h"

namespace {

CStringEx NumberText(const wchar_t* format, int value) {
  CStringEx text;
  text.Format(format, value);
  return text;
}

CStringEx NumberText(const wchar_t* format, double value) {
  CStringEx text;
  text.Format(format, value);
  return text;
}

}  // namespace

void CQLXML::AddChild(CQLXML* child) {
  if (!child || child == this) return;
  m_arrChildren.emplace_back(child);
  UpdateXML();
}

CQLXML* CQLXML::AddChild(const wchar_t* name, const wchar_t* value, bool rebuild) {
  auto child = std::make_unique<CQLXML>();
  child->SetName(name);
  child->SetValue(value);
  CQLXML* const added = child.get();
  m_arrChildren.push_back(std::move(child));
  if (rebuild) UpdateXML();
  return added;
}

CQLXML* CQLXML::AddChild(const wchar_t* name, int value, bool rebuild) {
  return AddChild(name, NumberText(L"%d", value).GetString(), rebuild);
}

CQLXML* CQLXML::AddChild(const wchar_t* name, double value, bool rebuild) {
  return AddChild(name, NumberText(L"%f", value).GetString(), rebuild);
}

void CQLXML::SetName(const wchar_t* name) {
  m_strName = name ? name : L"";
  UpdateXML();
}

void CQLXML::SetValue(const wchar_t* value) {
  m_strValue = kx::xml::EscapeQLValue(value).c_str();
  UpdateXML();
}

void CQLXML::SetChildValue(const wchar_t* name, const wchar_t* value) {
  if (CQLXML* child = FindChild(name)) {
    child->SetValue(value);
    UpdateXML();
    return;
  }
  AddChild(name, value);
}

void CQLXML::SetChildValue(const wchar_t* name, int value) {
  SetChildValue(name, NumberText(L"%d", value).GetString());
}

void CQLXML::RemoveChild(CQLXML* child) {
  const auto found = std::find_if(m_arrChildren.begin(), m_arrChildren.end(),
                                  [child](const auto& owned) { return owned.get() == child; });
  if (found != m_arrChildren.end()) m_arrChildren.erase(found);
}

void CQLXML::RemoveChildAt(int index) {
  if (index < 0 || index >= GetChildCount()) return;
  m_arrChildren.erase(m_arrChildren.begin() + index);
}

void CQLXML::RemoveChildrenByName(const wchar_t* name) {
  if (!name) return;
  std::erase_if(m_arrChildren, [name](const auto& child) { return child->m_strName == name; });
}

void CQLXML::RemoveAllChildren() { m_arrChildren.clear(); }

void CQLXML::Clear() {
  RemoveAllChildren();
  m_strValue.Empty();
  UpdateXML();
}

void CQLXML::CopyFrom(const CQLXML* other) {
  if (other == this) return;
  RemoveAllChildren();
  if (!other) return;
  m_strName = other->m_strName;
  m_strValue = other->m_strValue;
  m_strXML = other->m_strXML;
  for (const auto& child : other->m_arrChildren) {
    auto copy = std::make_unique<CQLXML>();
    copy->CopyFrom(child.get());
    m_arrChildren.push_back(std::move(copy));
  }
}
