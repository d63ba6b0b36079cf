// CStringEx: line operations. Lines end in CR LF, lone CR or lone LF.
#include <cwctype>

#include "foundation/text/string_ex.h"

namespace {

constexpr wchar_t kCrLf[] = L"\r\n";
constexpr int kCrLfUnits = 2;

// The text with its line breaks made CR LF and its leading ones removed.
CStringEx FromFirstLine(const CStringEx& text) {
  CStringEx normalized(text);
  normalized.NormalizeLineBreaks();
  normalized.TrimLeft(kCrLf);
  return normalized;
}

}  // namespace

void CStringEx::GetFirstLine(CStringEx& out) const {
  const CStringEx text = FromFirstLine(*this);
  const int end = text.Find(kCrLf);
  if (end < 0) {
    out = *this;
    return;
  }
  out = text.Left(end);
}

void CStringEx::GetLastLine(CStringEx& out) const {
  CStringEx text(*this);
  text.NormalizeLineBreaks();
  text.TrimRight(kCrLf);
  const int start = text.ReverseFind(kCrLf);
  if (start < 0) {
    out = *this;
    return;
  }
  CStringEx line = text.Mid(start + kCrLfUnits);
  line.TrimRight();
  out = line;
}

void CStringEx::GetLastLine(CStringEx& out, int minChars) const {
  const CStringEx text(*this);  // out may be this object
  text.GetLastLine(out);
  if (out.GetLength() < minChars) out = text.Right(minChars);
}

void CStringEx::GetFirstLines(CStringEx& out, int count) const {
  CStringEx lines;
  CStringEx rest(*this);
  for (int i = 0; i < count; ++i) {
    rest = FromFirstLine(rest);
    if (rest.GetLength() == 0) break;
    CStringEx line;
    rest.GetFirstLine(line);
    lines += line;
    lines += kCrLf;
    const int end = rest.Find(kCrLf);
    if (end < 0) break;
    rest = rest.Mid(end + kCrLfUnits);
  }
  out = lines;
}

int CStringEx::FindLine(const wchar_t* line) const {
  if (line == nullptr || !HoldsBuffer()) {
    ::OutputDebugStringW(L"\nCStringEx::FindLine:: invalid input!\n");
    return -1;
  }
  const std::wstring_view text = View();
  const std::wstring_view wanted(line);
  int index = 0;
  size_t start = 0;
  while (start < text.size() || (start == 0 && text.empty())) {
    const size_t end = std::min(text.find_first_of(L"\r\n", start), text.size());
    std::wstring_view piece = text.substr(start, end - start);
    while (!piece.empty() && std::iswspace(piece.back())) piece.remove_suffix(1);
    if (piece == wanted) return index;
    if (end == text.size()) break;
    start = end + ((text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ? 2 : 1);
    ++index;
  }
  return -1;
}

int CStringEx::GetLineCount() const {
  if (GetLength() == 0) return 0;
  CStringEx text(*this);
  text.NormalizeLineBreaks();
  int i = 0;
  for (;; ++i) {
    CStringEx token;
    text.GetToken(token, i, kCrLf);
    token.TrimLeft();
    token.TrimRight();
    if (token.GetLength() == 0) break;
  }
  const int count = i + 1;
  CStringEx message;
  message.Format(L"CStringEx::GetLineCount: Found last line, linecount = %d\n", count);
  ::OutputDebugStringW(message.GetString());
  return count;
}
