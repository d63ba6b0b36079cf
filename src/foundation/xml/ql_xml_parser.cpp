#include "foundation/xml/ql_xml_parser.h"

#include <algorithm>
#include <cstddef>
#include <cwctype>
#include <iterator>
#include <memory>

#include "foundation/xml/ql_xml.h"

namespace kx::xml {
namespace {

constexpr std::wstring_view kClosing = L"</";
constexpr std::wstring_view kCdataStart = L"<![CDATA[";
constexpr std::wstring_view kCdataEnd = L"]]>";
constexpr int kTooShort = -2;
constexpr int kNoElement = -1;
constexpr int kLeaf = 0;
constexpr int kWithContent = 1;

// Leading white space, leading '>' characters, leading white space again, trailing white space.
void TrimValue(std::wstring& value) {
  const auto isSpace = [](wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n'; };
  size_t first = 0;
  while (first < value.size() && isSpace(value[first])) ++first;
  while (first < value.size() && value[first] == L'>') ++first;
  while (first < value.size() && isSpace(value[first])) ++first;
  size_t last = value.size();
  while (last > first && std::iswspace(value[last - 1])) --last;
  value = value.substr(first, last - first);
}

}  // namespace

CQLXMLParser::CQLXMLParser(std::wstring_view source) : m_source(source) {
  const Pos length = static_cast<Pos>(source.size());
  for (Pos i = 0; i < length; ++i) {
    const wchar_t ch = source[i];
    if (ch == L'>') m_tagEnds.push_back(i);
    if (ch == L']' && source.substr(i, kCdataEnd.size()) == kCdataEnd) m_cdataEnds.push_back(i);
    if (ch != L'<') continue;
    if (i + 1 < length && source[i + 1] == L'/') m_closings.push_back(i);
    // Each unit belongs to one candidate name at most, so the table stays linear.
    Pos end = i + 1;
    while (end < length && source[end] != L'>' && source[end] != L'<') ++end;
    if (end < length && source[end] == L'>') m_openings[source.substr(i + 1, end - i - 1)].push_back(i);
  }
}

int CQLXMLParser::ParseAll(CQLXML& element, std::wstring& left) {
  Text text{static_cast<Pos>(m_source.size()), static_cast<Pos>(m_source.size())};
  const int result = Parse(element, text);
  left = LiveText(0, text.end);
  return result;
}

bool CQLXMLParser::IsLive(Pos pos) const { return RemovedStart(pos) == pos && RemovedEnd(pos) == pos; }

CQLXMLParser::Pos CQLXMLParser::RemovedStart(Pos pos) const {
  auto it = m_removed.upper_bound(pos);
  if (it == m_removed.begin()) return pos;
  --it;
  return pos < it->second ? it->first : pos;
}

CQLXMLParser::Pos CQLXMLParser::RemovedEnd(Pos pos) const {
  auto it = m_removed.upper_bound(pos);
  if (it == m_removed.begin()) return pos;
  --it;
  return pos < it->second ? it->second : pos;
}

bool CQLXMLParser::IsLiveRange(Pos from, Pos to) const {
  if (from >= to) return true;
  // A removed span that starts before to and ends after from.
  auto it = m_removed.lower_bound(to);
  if (it == m_removed.begin()) return true;
  --it;
  return it->second <= from;
}

void CQLXMLParser::Remove(Pos from, Pos to) {
  if (from >= to) return;
  auto it = m_removed.lower_bound(from);
  if (it != m_removed.begin() && std::prev(it)->second >= from) {
    --it;
    from = it->first;
  }
  while (it != m_removed.end() && it->first <= to) {
    to = std::max(to, it->second);
    it = m_removed.erase(it);
  }
  m_removed.emplace(from, to);
}

std::wstring CQLXMLParser::LiveText(Pos from, Pos to) const {
  std::wstring text;
  Pos at = from;
  auto it = m_removed.upper_bound(at);
  if (it != m_removed.begin() && std::prev(it)->second > at) at = std::prev(it)->second;
  for (; at < to; ++it) {
    const Pos stop = it == m_removed.end() ? to : std::min(to, it->first);
    if (stop > at) text.append(m_source.substr(at, stop - at));
    if (it == m_removed.end()) break;
    at = std::max(at, it->second);
  }
  return text;
}

bool CQLXMLParser::HasTwoLiveUnits(Pos end) const {
  Pos found = 0;
  for (Pos at = end; at > 0 && found < 2;) {
    const Pos start = RemovedStart(at - 1);
    if (start != at - 1) {
      at = start;
      continue;
    }
    ++found;
    --at;
  }
  return found == 2;
}

CQLXMLParser::Pos CQLXMLParser::LastBefore(const std::vector<Pos>& table, Pos length, Pos end) const {
  Pos limit = end;
  for (;;) {
    if (limit < length) return kNone;
    auto it = std::upper_bound(table.begin(), table.end(), limit - length);
    if (it == table.begin()) return kNone;
    const Pos pos = *std::prev(it);
    if (IsLiveRange(pos, pos + length)) return pos;
    // Past the whole removed span at once.
    limit = RemovedStart(IsLive(pos) ? pos + length - 1 : pos);
    if (limit > pos) limit = pos;
  }
}

CQLXMLParser::Pos CQLXMLParser::FirstFrom(const std::vector<Pos>& table, Pos length, Pos from,
                                          Pos end) const {
  for (;;) {
    auto it = std::lower_bound(table.begin(), table.end(), from);
    if (it == table.end() || *it + length > end) return kNone;
    const Pos pos = *it;
    if (IsLiveRange(pos, pos + length)) return pos;
    const Pos next = RemovedEnd(IsLive(pos) ? pos + length - 1 : pos);
    from = next > pos ? next : pos + 1;
  }
}

CQLXMLParser::Pos CQLXMLParser::LastOpeningTag(const std::wstring& name, Pos end) const {
  const Pos length = static_cast<Pos>(name.size() + 2);
  if (name.find(L'<') == std::wstring::npos) {
    const auto found = m_openings.find(std::wstring_view(name));
    return found == m_openings.end() ? kNone : LastBefore(found->second, length, end);
  }
  // A name with '<' is not in the table; such texts are rare enough to search.
  const std::wstring tag = L"<" + name + L">";
  for (Pos pos = end >= length ? end - length + 1 : 0; pos-- > 0;) {
    if (m_source.substr(pos, length) == tag && IsLiveRange(pos, pos + length)) return pos;
  }
  return kNone;
}

int CQLXMLParser::Parse(CQLXML& element, Text& text) {
  if (m_depth > kMaxDepth) return kNoElement;
  if (!HasTwoLiveUnits(text.end)) return kTooShort;
  const Pos closing =
      LastBefore(m_closings, static_cast<Pos>(kClosing.size()), std::min(text.cleanFrom + 1, text.end));
  if (closing == kNone) return kNoElement;
  const Pos nameStart = closing + static_cast<Pos>(kClosing.size());
  const Pos tagEnd = FirstFrom(m_tagEnds, 1, nameStart, text.end);
  if (tagEnd == kNone) return kNoElement;
  const std::wstring name = LiveText(nameStart, tagEnd);
  element.m_strName = name.c_str();
  const Pos openLength = static_cast<Pos>(name.size() + 2);

  Text head{closing, closing};
  Pos opening = LastOpeningTag(name, head.end);
  if (opening == kNone) return kNoElement;

  int result = kLeaf;
  std::wstring value;
  if (FirstFrom(m_closings, static_cast<Pos>(kClosing.size()), opening, head.end) != kNone) {
    const size_t before = element.m_arrChildren.size();
    ++m_depth;
    const bool endsInCdata = ParseChildren(element, head);
    --m_depth;
    opening = LastOpeningTag(name, head.end);
    if (opening != kNone) value = LiveText(opening + openLength, head.end);
    const size_t cdataStart = value.find(kCdataStart);
    const size_t cdataEnd = value.rfind(kCdataEnd);
    if (endsInCdata && opening != kNone && cdataStart != std::wstring::npos &&
        cdataEnd != std::wstring::npos && cdataEnd >= cdataStart + kCdataStart.size())
      value = value.substr(cdataStart, cdataEnd + kCdataEnd.size() - cdataStart);
    else
      TrimValue(value);
    // Found from the last to the first.
    std::reverse(element.m_arrChildren.begin() + static_cast<std::ptrdiff_t>(before),
                 element.m_arrChildren.end());
    result = kWithContent;
  } else {
    value = LiveText(opening + openLength, closing);
    TrimValue(value);
  }
  // Without its opening tag the element's head stays in the text; its closing tag goes.
  const Pos removeFrom = opening != kNone ? opening : closing;
  Remove(removeFrom, tagEnd + 1);
  text.cleanFrom = removeFrom;
  element.m_strValue = value.c_str();
  return result;
}

bool CQLXMLParser::ParseChildren(CQLXML& element, Text& text) {
  const Pos lastCdata = LastBefore(m_cdataEnds, static_cast<Pos>(kCdataEnd.size()), text.end);
  const Pos lastClosing = LastBefore(m_closings, static_cast<Pos>(kClosing.size()), text.end);
  if (lastCdata != kNone && (lastClosing == kNone || lastCdata > lastClosing)) return true;
  CStringEx name;
  element.GetName(name);
  const Pos opening = LastOpeningTag(name.GetString(), text.end);
  while (FirstFrom(m_closings, static_cast<Pos>(kClosing.size()), opening == kNone ? 0 : opening, text.end) !=
         kNone) {
    auto child = std::make_unique<CQLXML>();
    if (Parse(*child, text) < 0) break;
    element.m_arrChildren.push_back(std::move(child));
  }
  return false;
}

}  // namespace kx::xml
