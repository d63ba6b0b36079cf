#include "foundation/time/date_text.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// The leading decimal number of text before the first separator, and text moved past it. With
// no separator the whole rest is the number and text becomes empty.
WORD TakeNumber(std::wstring& text, wchar_t separator) {
  const size_t at = text.find(separator);
  const std::wstring field = text.substr(0, at);
  text = at == std::wstring::npos ? std::wstring() : text.substr(at + 1);
  return static_cast<WORD>(std::wcstol(field.c_str(), nullptr, 10));
}

}  // namespace

void ParseDateTime(std::wstring text, SYSTEMTIME& out) {
  out = SYSTEMTIME{};
  out.wMonth = TakeNumber(text, L'/');
  out.wDay = TakeNumber(text, L'/');
  out.wYear = TakeNumber(text, L' ');
  out.wHour = TakeNumber(text, L':');
  out.wMinute = TakeNumber(text, L':');
  out.wSecond = static_cast<WORD>(std::wcstol(text.c_str(), nullptr, 10));
}

void FormatUSDateTime(const SYSTEMTIME& time, std::wstring& out) {
  wchar_t text[64] = {};
  _snwprintf(text, std::size(text) - 1, L"%02d/%02d/%04d %02d:%02d:%02d", time.wMonth, time.wDay, time.wYear,
             time.wHour, time.wMinute, time.wSecond);
  out = text;
}
