// Small functions on standard strings and plain texts: trimming, splitting, bounded measuring,
// comparison, and the copy of a BSTR. All are reentrant.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The text without its leading and trailing runs of ch; empty when the text is made only of ch.
std::wstring TrimChar(const std::wstring& text, wchar_t ch);
// The same, except that a text made only of ch (or an empty one) comes back unchanged:
// TrimChar(text, L'x', kKeepIfAllTrimmed).
struct KeepIfAllTrimmed {
  explicit KeepIfAllTrimmed() = default;
};
inline constexpr KeepIfAllTrimmed kKeepIfAllTrimmed{};
std::wstring TrimChar(std::wstring text, wchar_t ch, KeepIfAllTrimmed);

// The text from its first character not in set to its last one; empty when all are in set.
std::string TrimChars(const std::string& text, const std::string& set);
std::wstring TrimChars(const std::wstring& text, const std::wstring& set);

// The pieces between separators, each without its leading and trailing blanks (' '), empty pieces
// kept, the piece after the last separator always included; empty for an empty text.
std::vector<std::wstring> SplitAndTrim(const std::wstring& text, wchar_t separator);

// The length when the terminator lies within the first max units; 0 when it does not, for NULL,
// and for a max of 0 or above 2^31 - 1. Never reads beyond max units.
size_t StrNLenA(const char* text, size_t max);
size_t StrNLenW(const wchar_t* text, size_t max);

bool Equals(const std::wstring& a, const std::wstring& b);
// Unit by unit after the runtime library's towlower.
bool EqualsNoCase(const std::wstring& a, const std::wstring& b);
bool CharEqualsNoCase(wchar_t a, wchar_t b);

// NULL for a NULL BSTR; otherwise a copy of its text up to an embedded NUL, in a block of the
// BSTR's length + 1 units.
std::unique_ptr<wchar_t[]> ConvertBSTRToWide(BSTR text);
