#include <string>

#include "foundation/crypto/encode_api.h"

namespace {

struct EscapeEntry {
  wchar_t ch;
  const wchar_t* escape;
};

// The URL interface's fixed list; every escape is "%" and two upper-case hexadecimal digits.
constexpr EscapeEntry kEscapes[] = {
    {L'%', L"%25"}, {L'\n', L"%0A"}, {L'\r', L"%0D"}, {L' ', L"%20"}, {L'`', L"%60"},  {L'!', L"%21"},
    {L'"', L"%22"}, {L'#', L"%23"},  {L'$', L"%24"},  {L'&', L"%26"}, {L'\'', L"%27"}, {L'(', L"%28"},
    {L')', L"%29"}, {L',', L"%2C"},  {L':', L"%3A"},  {L';', L"%3B"}, {L'<', L"%3C"},  {L'=', L"%3D"},
    {L'>', L"%3E"}, {L'?', L"%3F"},  {L'@', L"%40"},  {L'[', L"%5B"}, {L'\\', L"%5C"}, {L']', L"%5D"},
    {L'^', L"%5E"}, {L'{', L"%7B"},  {L'|', L"%7C"},  {L'}', L"%7D"}, {L'~', L"%7E"},  {L'+', L"%2B"},
    {L'/', L"%2F"},
};
constexpr size_t kEscapeLength = 3;

// Line breaks are escaped but never decoded.
bool IsDecoded(const EscapeEntry& entry) { return entry.ch != L'\n' && entry.ch != L'\r'; }

}  // namespace

// One pass gives what replacing each entry in turn through the whole text gives: "%" comes first,
// so no escape made here is escaped again.
void CEncodeApi::UrlEscape(CStringEx& strText) {
  const wchar_t* text = strText.GetString();
  std::wstring result;
  result.reserve(static_cast<size_t>(strText.GetLength()));
  for (const wchar_t* p = text; *p; ++p) {
    const wchar_t* escape = nullptr;
    for (const EscapeEntry& entry : kEscapes) {
      if (entry.ch == *p) escape = entry.escape;
    }
    if (escape) {
      result += escape;
    } else {
      result += *p;
    }
  }
  strText = result.c_str();
}

// One pass gives what replacing each escape in turn gives: escapes cannot overlap, a decoded
// character never forms a new escape, and "%25" turns into a "%" that is not read again.
void CEncodeApi::UrlUnescape(CStringEx& strText) {
  const std::wstring text = strText.GetString();
  std::wstring result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const EscapeEntry* match = nullptr;
    if (text[i] == L'%') {
      for (const EscapeEntry& entry : kEscapes) {
        if (IsDecoded(entry) && text.compare(i, kEscapeLength, entry.escape) == 0) match = &entry;
      }
    }
    if (match) {
      result += match->ch;
      i += kEscapeLength - 1;
    } else {
      result += text[i];
    }
  }
  strText = result.c_str();
}
