// CQLXML: finding children and reading their values.
#include <cwctype>

#include "foundation/xml/leading_number.h"
#include "foundation/xml/ql_xml.h"

namespace {

constexpr int kCDataWindow = 30;

// Digits and the first point, every other unit skipped; a minus sign before the first digit makes
// the number negative.
double ReadLooseDouble(const CStringEx& text) {
  double whole = 0.0;
  double scale = 0.0;
  bool negative = false;
  bool digits = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t ch = text.GetAt(i);
    if (ch >= L'0' && ch <= L'9') {
      digits = true;
      if (scale == 0.0) {
        whole = whole * 10 + (ch - L'0');
      } else {
        whole += (ch - L'0') * scale;
        scale /= 10;
      }
    } else if (ch == L'.' && scale == 0.0) {
      scale = 0.1;
    } else if (ch == L'-' && !digits) {
      negative = true;
    }
  }
  return negative ? -whole : whole;
}

}  // namespace

CQLXML* CQLXML::FindChild(const wchar_t* name) const {
  if (!name) return nullptr;
  for (const auto& child : m_arrChildren) {
    if (child->m_strName == name) return child.get();
  }
  return nullptr;
}

void CQLXML::FindChildren(const wchar_t* name, std::vector<CQLXML*>& children) const {
  if (!name) return;
  for (const auto& child : m_arrChildren) {
    if (child->m_strName == name) children.push_back(child.get());
  }
}

CQLXML* CQLXML::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return m_arrChildren[static_cast<size_t>(index)].get();
}

int CQLXML::GetChildCount() const { return static_cast<int>(m_arrChildren.size()); }

int CQLXML::GetChildValue(const wchar_t* name, CStringEx& value) const {
  const CQLXML* child = FindChild(name);
  if (!child) return kNoSuchChild;
  child->GetValue(value);
  StripCDATA(value);
  return kChildFound;
}

namespace {

// The typed readers: the child's text, or the result that tells why there is none.
template <class Store>
int ReadTyped(const CQLXML& element, const wchar_t* name, Store store) {
  CStringEx text;
  const int found = element.GetChildValue(name, text);
  if (found != CQLXML::kChildFound) return found;
  if (text.GetLength() == 0) return CQLXML::kEmptyValue;
  store(text);
  return CQLXML::kChildFound;
}

}  // namespace

int CQLXML::GetChildValue(const wchar_t* name, short& value) const {
  return ReadTyped(*this, name, [&](const CStringEx& text) {
    value = static_cast<short>(kx::xml::ReadLeadingInt32(text.GetString()));
  });
}

int CQLXML::GetChildValue(const wchar_t* name, int& value) const {
  return ReadTyped(*this, name,
                   [&](const CStringEx& text) { value = kx::xml::ReadLeadingInt32(text.GetString()); });
}

int CQLXML::GetChildValue(const wchar_t* name, long& value) const {
  return ReadTyped(*this, name,
                   [&](const CStringEx& text) { value = kx::xml::ReadLeadingInt32(text.GetString()); });
}

int CQLXML::GetChildValue(const wchar_t* name, WORD& value) const {
  return ReadTyped(*this, name, [&](const CStringEx& text) {
    value = static_cast<WORD>(kx::xml::ReadLeadingInt32(text.GetString()));
  });
}

int CQLXML::GetChildValue(const wchar_t* name, double& value) const {
  return ReadTyped(*this, name, [&](const CStringEx& text) { value = ReadLooseDouble(text); });
}

int CQLXML::GetChildValue(const wchar_t* name, bool& value) const {
  return ReadTyped(*this, name, [&](const CStringEx& text) {
    value = text.CompareNoCase(L"yes") == 0 || text.CompareNoCase(L"true") == 0 ||
            kx::xml::ReadLeadingInt32(text.GetString()) != 0;
  });
}

bool CQLXML::StripCDATA(CStringEx& text) {
  if (text.Left(kCDataWindow).Find(L"<![CDATA[") < 0 || text.Right(kCDataWindow).Find(L"]]>") < 0)
    return false;
  text.TrimLeft();
  text.TrimLeft(L"<![CDATA[");
  text.TrimRight();
  text.TrimRight(L"]]>");
  return true;
}
