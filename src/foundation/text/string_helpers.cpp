#include "foundation/text/string_helpers.h"

#include <climits>
#include <cwchar>
#include <cwctype>

namespace {

constexpr size_t kMaxStrNLen = INT_MAX;

template <class Char>
size_t BoundedLength(const Char* text, size_t max) {
  if (text == nullptr || max == 0 || max > kMaxStrNLen) return 0;
  for (size_t i = 0; i < max; ++i) {
    if (text[i] == Char{}) return i;
  }
  return 0;
}

template <class String>
String TrimSet(const String& text, const String& set) {
  const size_t first = text.find_first_not_of(set);
  if (first == String::npos) return {};
  const size_t last = text.find_last_not_of(set);
  return text.substr(first, last - first + 1);
}

}  // namespace

std::wstring TrimChar(const std::wstring& text, wchar_t ch) {
  const size_t first = text.find_first_not_of(ch);
  if (first == std::wstring::npos) return {};
  const size_t last = text.find_last_not_of(ch);
  return text.substr(first, last - first + 1);
}

std::wstring TrimChar(std::wstring text, wchar_t ch, KeepIfAllTrimmed) {
  if (text.find_first_not_of(ch) == std::wstring::npos) return text;
  return TrimChar(text, ch);
}

std::string TrimChars(const std::string& text, const std::string& set) { return TrimSet(text, set); }
std::wstring TrimChars(const std::wstring& text, const std::wstring& set) { return TrimSet(text, set); }

std::vector<std::wstring> SplitAndTrim(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> pieces;
  if (text.empty()) return pieces;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    pieces.push_back(TrimChar(text.substr(start, end == std::wstring::npos ? end : end - start), L' '));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return pieces;
}

size_t StrNLenA(const char* text, size_t max) { return BoundedLength(text, max); }
size_t StrNLenW(const wchar_t* text, size_t max) { return BoundedLength(text, max); }

bool Equals(const std::wstring& a, const std::wstring& b) { return a == b; }

bool CharEqualsNoCase(wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); }

bool EqualsNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!CharEqualsNoCase(a[i], b[i])) return false;
  }
  return true;
}

std::unique_ptr<wchar_t[]> ConvertBSTRToWide(BSTR text) {
  if (text == nullptr) return nullptr;
  const UINT length = ::SysStringLen(text);
  auto copy = std::make_unique<wchar_t[]>(static_cast<size_t>(length) + 1);  // zero-filled
  for (UINT i = 0; i < length && text[i] != L'\0'; ++i) copy[i] = text[i];
  return copy;
}
