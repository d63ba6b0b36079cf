// The fields of the ticket XML that the module hands back (a root element holding one element per
// field), for printing them one to a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kxhost {

struct TicketField {
  std::wstring name;
  std::wstring value;  // with the XML character references resolved
  bool secret;         // not a known plain field (the ticket, the tokens): print only its length
};

// The root's child elements in order; empty when the text is not such XML.
std::vector<TicketField> TicketFields(std::wstring_view xml);

}  // namespace kxhost
