// CStringEx: joining path texts.
#include <algorithm>
#include <string>

#include "foundation/text/string_ex.h"

void CStringEx::PathAppend(CStringEx& path, const wchar_t* part) {
  if (part == nullptr) {
    ::OutputDebugStringW(L"CStringEx::PathAppend: lpszFile == NULL\n");
    return;
  }
  // A copy first: part may lie inside path's own buffer.
  std::wstring piece(part);
  const auto dropLeading = [&piece](wchar_t ch) {
    piece.erase(0, std::min(piece.find_first_not_of(ch), piece.size()));
  };
  dropLeading(L'/');
  dropLeading(L'\\');
  path.TrimRight(L'/');
  path.TrimRight(L'\\');
  path += L'\\';
  path += piece.c_str();
}
