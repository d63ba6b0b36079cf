// The text parser of CQLXML (see ql_xml.h for what it accepts). One thread.
//
// The parser reads the last element of a text from its end. Where the text would be cut and joined
// again after each element, it keeps the source once and records which spans are gone, and finds
// its markers through position tables of the source: the work stays linear in the length of the
// text, times the depth of the tree at most. Markers are matched as written in the source; a
// removed element never joins the text around it into a new marker. Each level of the tree costs
// stack, so the tree ends at level kMaxDepth: deeper markup is not parsed into elements.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/text/string_ex.h"

class CQLXML;

namespace kx::xml {

class CQLXMLParser {
 public:
  explicit CQLXMLParser(std::wstring_view source);

  // CQLXML::Parse of the whole source into element; left receives what remains of the source.
  int ParseAll(CQLXML& element, std::wstring& left);

 private:
  static constexpr int kMaxDepth = 256;
  using Pos = std::uint32_t;
  static constexpr Pos kNone = UINT32_MAX;

  // The text an element is parsed from: the live part of the source before end. No live closing
  // marker starts at or after cleanFrom.
  struct Text {
    Pos end;
    Pos cleanFrom;
  };

  int Parse(CQLXML& element, Text& text);
  // The children of element from the end of text; true when its content ends in a character-data
  // section instead.
  bool ParseChildren(CQLXML& element, Text& text);

  bool IsLive(Pos pos) const;
  bool IsLiveRange(Pos from, Pos to) const;
  // The start of the removed span that holds pos, or pos when it is live; the end likewise.
  Pos RemovedStart(Pos pos) const;
  Pos RemovedEnd(Pos pos) const;
  void Remove(Pos from, Pos to);
  // The live units in [from, to).
  std::wstring LiveText(Pos from, Pos to) const;
  bool HasTwoLiveUnits(Pos end) const;

  // The last live marker of the table that lies wholly before end; kNone when none.
  Pos LastBefore(const std::vector<Pos>& table, Pos length, Pos end) const;
  // The first live marker at or after from that lies wholly before end.
  Pos FirstFrom(const std::vector<Pos>& table, Pos length, Pos from, Pos end) const;
  Pos LastOpeningTag(const std::wstring& name, Pos end) const;

  std::wstring_view m_source;
  int m_depth = 0;               // of the element being parsed, the outermost being 0
  std::vector<Pos> m_closings;   // "</"
  std::vector<Pos> m_cdataEnds;  // "]]>"
  std::vector<Pos> m_tagEnds;    // ">"
  // "<name>" by name, for names without '<'.
  std::unordered_map<std::wstring_view, std::vector<Pos>> m_openings;
  // Removed spans, start to end, neither overlapping nor touching.
  std::map<Pos, Pos> m_removed;
};

}  // namespace kx::xml
