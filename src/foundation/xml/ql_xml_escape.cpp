#include "foundation/xml/ql_xml_escape.h"

#include <string_view>

namespace kx::xml {
namespace {

struct Entity {
  std::wstring_view text;
  std::wstring_view entity;
};

// In the order the values are escaped; undoing runs the others first and "&amp;" last, so that an
// escaped "&amp;lt;" comes back as "&lt;".
constexpr Entity kEntities[] = {
    {L"&", L"&amp;"}, {L"<", L"&lt;"}, {L">", L"&gt;"}, {L"\"", L"&quot;"}, {L"'", L"&apos;"},
};

void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to) {
  std::wstring out;
  out.reserve(text.size());
  size_t at = 0;
  for (size_t hit; (hit = text.find(from, at)) != std::wstring::npos; at = hit + from.size())
    out.append(text, at, hit - at).append(to);
  out.append(text, at, std::wstring::npos);
  text.swap(out);
}

}  // namespace

std::wstring EscapeQLValue(const wchar_t* text) {
  std::wstring value(text ? text : L"");
  for (const Entity& entity : kEntities) ReplaceAll(value, entity.text, entity.entity);
  return value;
}

std::wstring UnescapeQLValue(const wchar_t* text) {
  std::wstring value(text ? text : L"");
  for (size_t i = 1; i < std::size(kEntities); ++i) ReplaceAll(value, kEntities[i].entity, kEntities[i].text);
  ReplaceAll(value, kEntities[0].entity, kEntities[0].text);
  return value;
}

}  // namespace kx::xml
