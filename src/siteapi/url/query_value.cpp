#include "siteapi/url/query_value.h"

#include <cwchar>
#include <cwctype>

namespace kx::siteapi {

namespace {

void AppendPercentByte(std::wstring& out, unsigned byte) {
  static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  out += L'%';
  out += kHex[(byte >> 4) & 0xFu];
  out += kHex[byte & 0xFu];
}

// A character of the Basic Multilingual Plane as the percent-escaped bytes of its UTF-8 form.
void AppendPercentUtf8(std::wstring& out, wchar_t ch) {
  const auto code = static_cast<unsigned>(ch);
  if (code < 0x80u) {
    AppendPercentByte(out, code);
  } else if (code < 0x800u) {
    AppendPercentByte(out, 0xC0u | (code >> 6));
    AppendPercentByte(out, 0x80u | (code & 0x3Fu));
  } else {
    AppendPercentByte(out, 0xE0u | (code >> 12));
    AppendPercentByte(out, 0x80u | ((code >> 6) & 0x3Fu));
    AppendPercentByte(out, 0x80u | (code & 0x3Fu));
  }
}

}  // namespace

std::wstring EscapeQueryValue(const std::wstring& strValue) {
  static constexpr wchar_t kValueBreakers[] = L"%&#+=;";
  std::wstring out;
  out.reserve(strValue.size());
  for (const wchar_t ch : strValue) {
    // White space is never a surrogate, so each one is a whole character.
    if (std::wcschr(kValueBreakers, ch) == nullptr && !std::iswspace(ch)) {
      out += ch;
      continue;
    }
    AppendPercentUtf8(out, ch);
  }
  return out;
}

}  // namespace kx::siteapi
