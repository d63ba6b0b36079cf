#include "foundation/xml/xml_declaration.h"

namespace kx::xml {
namespace {

constexpr std::wstring_view kSpaces = L" \t\r\n";

// One pseudo-attribute: its name, and where its quoted value and the whole attribute end.
struct PseudoAttribute {
  std::wstring_view name;
  size_t valueBegin = 0;  // after the opening quote
  size_t valueEnd = 0;    // at the closing quote
};

// Reads the pseudo-attribute that starts at or after position; false when there is none.
bool ReadPseudoAttribute(std::wstring_view data, size_t& position, PseudoAttribute& attribute) {
  const size_t nameBegin = data.find_first_not_of(kSpaces, position);
  if (nameBegin == std::wstring_view::npos) return false;
  const size_t nameEnd = data.find_first_of(L" \t\r\n=", nameBegin);
  if (nameEnd == std::wstring_view::npos) return false;
  const size_t equals = data.find_first_not_of(kSpaces, nameEnd);
  if (equals == std::wstring_view::npos || data[equals] != L'=') return false;
  const size_t quote = data.find_first_not_of(kSpaces, equals + 1);
  if (quote == std::wstring_view::npos || (data[quote] != L'"' && data[quote] != L'\'')) return false;
  const size_t closing = data.find(data[quote], quote + 1);
  if (closing == std::wstring_view::npos) return false;
  attribute = {data.substr(nameBegin, nameEnd - nameBegin), quote + 1, closing};
  position = closing + 1;
  return true;
}

}  // namespace

std::wstring WithDeclaredEncoding(std::wstring_view data, std::wstring_view encoding) {
  std::wstring result(data);
  size_t insertAt = std::wstring_view::npos;
  size_t position = 0;
  PseudoAttribute attribute;
  while (ReadPseudoAttribute(data, position, attribute)) {
    if (attribute.name == L"encoding")
      return result.replace(attribute.valueBegin, attribute.valueEnd - attribute.valueBegin, encoding);
    if (attribute.name == L"version") insertAt = position;
  }
  const std::wstring added = L" encoding=\"" + std::wstring(encoding) + L"\"";
  if (insertAt == std::wstring_view::npos) return result.append(added);
  return result.insert(insertAt, added);
}

}  // namespace kx::xml
