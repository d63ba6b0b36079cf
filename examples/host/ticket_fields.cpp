#include "ticket_fields.h"

#include <array>
#include <cwctype>
#include <optional>

namespace kxhost {
namespace {

// Fields that may be shown; any other (the ticket, the tokens, the OAuth data, and whatever a later
// module adds) counts as a secret.
constexpr std::array<std::wstring_view, 17> kPlainFields = {
    L"timetolive",    L"createtime",   L"userid",     L"username",   L"roletype",
    L"email",         L"siteid",       L"tp_support", L"siteurl",    L"productversion",
    L"mytavrooption", L"applications", L"languageid", L"timezoneid", L"userservicetype",
    L"sitefullurl",   L"dns"};

struct Entity {
  std::wstring_view text;
  wchar_t character;
};
constexpr std::array<Entity, 5> kEntities = {
    {{L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}}};

bool IsSecret(std::wstring_view name) {
  for (std::wstring_view plain : kPlainFields) {
    if (plain == name) return false;
  }
  return true;
}

std::optional<std::wstring> Unescape(std::wstring_view text) {
  std::wstring out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != L'&') {
      out += text[i++];
      continue;
    }
    bool known = false;
    for (const Entity& entity : kEntities) {
      if (text.substr(i, entity.text.size()) == entity.text) {
        out += entity.character;
        i += entity.text.size();
        known = true;
        break;
      }
    }
    if (!known) return std::nullopt;
  }
  return out;
}

size_t SkipSpace(std::wstring_view xml, size_t at) {
  while (at < xml.size() && std::iswspace(xml[at])) ++at;
  return at;
}

// The name of a start tag at xml[at] ("<name>" or "<name/>"); at moves past the tag.
std::optional<std::wstring> ReadStartTag(std::wstring_view xml, size_t& at, bool& empty) {
  if (at >= xml.size() || xml[at] != L'<') return std::nullopt;
  const size_t close = xml.find(L'>', at);
  if (close == std::wstring_view::npos) return std::nullopt;
  std::wstring_view tag = xml.substr(at + 1, close - at - 1);
  empty = !tag.empty() && tag.back() == L'/';
  if (empty) tag.remove_suffix(1);
  if (tag.empty() || tag.find_first_of(L"</>=\"' \t\r\n") != std::wstring_view::npos) return std::nullopt;
  at = close + 1;
  return std::wstring(tag);
}

}  // namespace

std::vector<TicketField> TicketFields(std::wstring_view xml) {
  size_t at = SkipSpace(xml, 0);
  bool empty = false;
  const std::optional<std::wstring> root = ReadStartTag(xml, at, empty);
  if (!root || empty) return {};
  std::vector<TicketField> fields;
  const std::wstring rootEnd = L"</" + *root + L">";
  while (true) {
    at = SkipSpace(xml, at);
    if (xml.substr(at, rootEnd.size()) == rootEnd) {
      return SkipSpace(xml, at + rootEnd.size()) == xml.size() ? fields : std::vector<TicketField>{};
    }
    const std::optional<std::wstring> name = ReadStartTag(xml, at, empty);
    if (!name) return {};
    std::wstring_view text;
    if (!empty) {
      const std::wstring end = L"</" + *name + L">";
      const size_t stop = xml.find(end, at);
      if (stop == std::wstring_view::npos) return {};
      text = xml.substr(at, stop - at);
      if (text.find(L'<') != std::wstring_view::npos) return {};
      at = stop + end.size();
    }
    std::optional<std::wstring> value = Unescape(text);
    if (!value) return {};
    fields.push_back({*name, std::move(*value), IsSecret(*name)});
  }
}

}  // namespace kxhost
