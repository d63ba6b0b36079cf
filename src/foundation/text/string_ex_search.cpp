// CStringEx: searching and extracting.
#include "foundation/text/string_ex.h"

namespace {

constexpr int kNotFound = -1;

int ToIndex(size_t position) {
  return position == std::wstring_view::npos ? kNotFound : static_cast<int>(position);
}

}  // namespace

int CStringEx::Find(wchar_t ch, int start) const {
  if (start < 0) start = 0;
  if (!HoldsBuffer() || start >= GetLength() || ch == L'\0') return kNotFound;
  return ToIndex(View().find(ch, static_cast<size_t>(start)));
}

int CStringEx::Find(const wchar_t* sub, int start) const {
  if (start < 0) start = 0;
  if (!HoldsBuffer() || sub == nullptr || start >= GetLength()) return kNotFound;
  return ToIndex(View().find(sub, static_cast<size_t>(start)));
}

int CStringEx::ReverseFind(wchar_t ch) const {
  if (!HoldsBuffer() || ch == L'\0') return kNotFound;
  return ToIndex(View().rfind(ch));
}

int CStringEx::ReverseFind(const wchar_t* sub) const {
  if (!HoldsBuffer() || sub == nullptr || GetLength() == 0) return kNotFound;
  const std::wstring_view needle(sub);
  if (needle.size() > View().size()) return kNotFound;
  return ToIndex(View().rfind(needle));
}

int CStringEx::Count(const wchar_t* sub) const {
  if (sub == nullptr) return kNotFound;
  const std::wstring_view text = View();
  const std::wstring_view needle(sub);
  if (text.empty() || needle.empty()) return 0;
  int count = 0;
  for (size_t hit = text.find(needle); hit != std::wstring_view::npos; hit = text.find(needle, hit + 1)) {
    ++count;
  }
  return count;
}

CStringEx CStringEx::Mid(int start, int count) const {
  if (start < 0) start = 0;
  const int length = GetLength();
  if (!HoldsBuffer() || start > length) return CStringEx();
  const int available = length - start;
  const int taken = (count < 0 || count > available) ? available : count;
  return CStringEx(View().substr(static_cast<size_t>(start), static_cast<size_t>(taken)));
}

CStringEx CStringEx::Left(int count) const { return Mid(0, count); }

CStringEx CStringEx::Right(int count) const {
  const int length = GetLength();
  if (count < 0) return CStringEx();
  return Mid(count >= length ? 0 : length - count, count);
}

BOOL CStringEx::Split(wchar_t separator, std::vector<CStringEx>& pieces) const {
  const std::wstring_view text = View();
  if (text.empty()) return FALSE;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    pieces.push_back(CStringEx(text.substr(start, end == std::wstring_view::npos ? end : end - start)));
    if (end == std::wstring_view::npos) break;
    start = end + 1;
  }
  return TRUE;
}

void CStringEx::GetToken(CStringEx& out, int n, const wchar_t* separator) const {
  std::wstring text(View());
  if (separator == nullptr) {
    out.Empty();
    return;
  }
  const std::wstring_view sep(separator);
  for (int i = 0; i < n; ++i) {
    const size_t hit = text.find(sep);
    if (hit == std::wstring::npos) break;
    // Cut after the separator's first unit only, as the line functions expect.
    text.erase(0, hit + 1);
  }
  const size_t hit = text.find(sep);
  if (hit == std::wstring::npos) {
    out.Empty();
  } else {
    out = CStringEx(std::wstring_view(text).substr(0, hit));
  }
}

CStringEx CStringEx::StripTrailing(wchar_t ch) const {
  const wchar_t text[] = {ch, L'\0'};
  return StripTrailing(text);
}

CStringEx CStringEx::StripTrailing(const wchar_t* text) const {
  CStringEx copy(*this);
  if (text == nullptr || *text == L'\0') return copy;
  const std::wstring_view tail(text);
  std::wstring_view rest = View();
  while (rest.size() >= tail.size() && rest.substr(rest.size() - tail.size()) == tail) {
    rest.remove_suffix(tail.size());
  }
  if (rest.size() != View().size()) copy = CStringEx(rest);
  return copy;
}
