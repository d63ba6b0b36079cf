#include "foundation/xml/yes_no.h"

#include <cwctype>

#include "foundation/xml/leading_number.h"

namespace kx::xml {
namespace {

struct Word {
  const wchar_t* text;
  BOOL value;
};

constexpr Word kWords[] = {{L"yes", TRUE}, {L"no", FALSE}, {L"true", TRUE}, {L"false", FALSE}, {L"t", TRUE},
                           {L"f", FALSE},  {L"y", TRUE},   {L"n", FALSE},   {L"1", TRUE},      {L"0", FALSE}};

bool EqualsIgnoringCase(const wchar_t* text, const wchar_t* word) noexcept {
  for (; *text && *word; ++text, ++word) {
    if (std::towlower(*text) != *word) return false;
  }
  return *text == *word;
}

}  // namespace

BOOL ParseYesNo(const wchar_t* text) noexcept {
  if (!text) return FALSE;
  for (const Word& word : kWords) {
    if (EqualsIgnoringCase(text, word.text)) return word.value;
  }
  return ReadLeadingInt32(text);
}

}  // namespace kx::xml
