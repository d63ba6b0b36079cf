// CStringEx: trimming.
#include <cwctype>

#include "foundation/text/string_ex.h"

namespace {

// A suffix this long is taken for a corrupted argument and ignored.
constexpr size_t kMaxTrimSuffixUnits = 0xA00000;

}  // namespace

void CStringEx::TrimLeft(wchar_t ch) {
  Settle();
  if (ch == L'\0') return;
  const size_t first = m_text.find_first_not_of(ch);
  m_text.erase(0, first == std::wstring::npos ? m_text.size() : first);
}

void CStringEx::TrimRight(wchar_t ch) {
  Settle();
  if (ch == L'\0') return;
  const size_t last = m_text.find_last_not_of(ch);
  m_text.resize(last == std::wstring::npos ? 0 : last + 1);
}

void CStringEx::TrimLeft(const wchar_t* text) {
  Settle();
  if (text == nullptr || *text == L'\0') return;
  const std::wstring prefix(text);
  size_t cut = 0;
  while (m_text.compare(cut, prefix.size(), prefix) == 0) cut += prefix.size();
  m_text.erase(0, cut);
}

void CStringEx::TrimRight(const wchar_t* text) {
  Settle();
  if (text == nullptr || *text == L'\0') return;
  const std::wstring suffix(text);
  if (suffix.size() >= kMaxTrimSuffixUnits) return;
  std::wstring_view rest(m_text);
  while (rest.ends_with(suffix)) rest.remove_suffix(suffix.size());
  m_text.resize(rest.size());
}

void CStringEx::TrimLeft() {
  for (;;) {
    const int before = GetLength();
    TrimLeft(L' ');
    TrimLeft(L"\r\n");
    TrimLeft(L'\r');
    TrimLeft(L'\n');
    TrimLeft(L'\t');
    if (GetLength() == before) return;
  }
}

void CStringEx::TrimRight() {
  Settle();
  size_t end = m_text.size();
  while (end > 0 && std::iswspace(m_text[end - 1])) --end;
  m_text.resize(end);
}
