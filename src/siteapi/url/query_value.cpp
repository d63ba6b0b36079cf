#include "siteapi/url/query_value.h"

#include <cwchar>
#include <cwctype>

namespace kx::siteapi {

std::wstring EscapeQueryValue(const std::wstring& strValue) {
  static constexpr wchar_t kValueBreakers[] = L"%&#+=;";
  std::wstring out;
  out.reserve(strValue.size());
  for (const wchar_t ch : strValue) {
    if (std::wcschr(kValueBreakers, ch) == nullptr && !std::iswspace(ch)) {
      out += ch;
      continue;
    }
    wchar_t escaped[8] = {};
    std::swprintf(escaped, 8, L"%%%02X", static_cast<unsigned>(ch) & 0xFFu);
    out += escaped;
  }
  return out;
}

}  // namespace kx::siteapi
