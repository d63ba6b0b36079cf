// Small text steps shared by the site-URL operations of this folder.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>

namespace kx::crypto {

inline constexpr wchar_t kHttpsScheme[] = L"https://";
inline constexpr wchar_t kHttpScheme[] = L"http://";
inline constexpr wchar_t kBlanks[] = L" \t\r\n";

// The length of a leading "https://" or "http://" in any letter case; 0 when there is none.
inline size_t SchemeLength(const std::wstring& text) noexcept {
  for (const wchar_t* scheme : {kHttpsScheme, kHttpScheme}) {
    const int length = static_cast<int>(std::char_traits<wchar_t>::length(scheme));
    if (text.size() >= static_cast<size_t>(length) &&
        ::CompareStringOrdinal(text.c_str(), length, scheme, length, TRUE) == CSTR_EQUAL) {
      return static_cast<size_t>(length);
    }
  }
  return 0;
}

inline void TrimLeadingSet(std::wstring& text, const wchar_t* set) {
  text.erase(0, std::min(text.find_first_not_of(set), text.size()));
}

inline void TrimTrailingSet(std::wstring& text, const wchar_t* set) {
  const size_t last = text.find_last_not_of(set);
  text.erase(last == std::wstring::npos ? 0 : last + 1);
}

}  // namespace kx::crypto
