// CStringEx: appending, inserting, deleting, replacing and case.
#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "foundation/text/string_ex.h"

namespace {

constexpr wchar_t kCrLf[] = L"\r\n";

}  // namespace

CStringEx& CStringEx::operator+=(const CStringEx& other) {
  if (&other == this) {
    const std::wstring copy(View());
    return *this += copy.c_str();
  }
  Settle();
  m_text.append(other.View());
  m_bHasBuffer = !m_text.empty();
  return *this;
}

CStringEx& CStringEx::operator+=(const wchar_t* text) {
  Settle();
  // The text may lie inside this object's own buffer, which appending can move.
  const std::wstring added(text == nullptr ? L"" : text);
  m_text.append(added);
  m_bHasBuffer = !m_text.empty();
  return *this;
}

CStringEx& CStringEx::operator+=(wchar_t ch) {
  Settle();
  if (ch != L'\0') m_text.push_back(ch);
  m_bHasBuffer = !m_text.empty();
  return *this;
}

void CStringEx::Concat(const wchar_t* a, const wchar_t* b, wchar_t** out) {
  if (out == nullptr) return;
  // a or b may be *out itself: join before the old block is freed.
  const size_t lengthA = a == nullptr ? 0 : std::wcslen(a);
  const size_t lengthB = b == nullptr ? 0 : std::wcslen(b);
  wchar_t* joined = nullptr;
  if (lengthA + lengthB != 0) {
    joined = new wchar_t[lengthA + lengthB + 2]();
    std::copy_n(a == nullptr ? L"" : a, lengthA, joined);
    std::copy_n(b == nullptr ? L"" : b, lengthB, joined + lengthA);
  }
  delete[] *out;
  *out = joined;
}

int CStringEx::Insert(int index, const wchar_t* text) {
  Settle();
  if (text == nullptr || *text == L'\0') return GetLength();
  const std::wstring added(text);
  const int length = GetLength();
  const int at = std::clamp(index, 0, length);
  m_text.insert(static_cast<size_t>(at), added);
  m_bHasBuffer = true;
  return GetLength();
}

int CStringEx::Insert(int index, wchar_t ch) {
  const wchar_t text[] = {ch, L'\0'};
  return Insert(index, text);
}

int CStringEx::Delete(int index, int count) {
  Settle();
  const int length = GetLength();
  if (length < 1) return 0;
  if (index < 0 || index > length || count < 0) return length;
  const int removed = std::min(count, length - index);
  m_text.erase(static_cast<size_t>(index), static_cast<size_t>(removed));
  return GetLength();
}

int CStringEx::Replace(wchar_t oldCh, wchar_t newCh) {
  Settle();
  if (!HoldsBuffer() || oldCh == L'\0') return 0;
  int changed = 0;
  for (wchar_t& unit : m_text) {
    if (unit == oldCh) {
      unit = newCh;
      ++changed;
    }
  }
  // A NUL written into the text ends it.
  if (newCh == L'\0') m_text.resize(std::wcslen(m_text.c_str()));
  return changed;
}

int CStringEx::Replace(wchar_t ch, const wchar_t* text) {
  Settle();
  if (!HoldsBuffer() || text == nullptr || ch == L'\0') return 0;
  const std::wstring replacement(text);
  std::wstring result;
  result.reserve(m_text.size());
  int count = 0;
  for (const wchar_t unit : m_text) {
    if (unit == ch) {
      result += replacement;
      ++count;
    } else {
      result += unit;
    }
  }
  m_text.swap(result);
  return count;
}

int CStringEx::Replace(const wchar_t* oldText, const wchar_t* newText) {
  Settle();
  if (oldText == nullptr || newText == nullptr || m_text.empty() || *oldText == L'\0') return 0;
  // Either text may lie inside this object's own buffer.
  const std::wstring from(oldText);
  const std::wstring to(newText);
  if (m_text.find(from) == std::wstring::npos || StrCmp(from.c_str(), to.c_str()) == 0) return 0;

  if (to.empty()) {
    int deleted = 0;
    for (size_t hit = m_text.find(from); hit != std::wstring::npos; hit = m_text.find(from)) {
      m_text.erase(hit, from.size());
      ++deleted;
    }
    return deleted;
  }

  std::wstring result;
  result.reserve(to.size() > from.size()
                     ? m_text.size() + m_text.size() / from.size() * (to.size() - from.size())
                     : m_text.size());
  int replaced = 0;
  size_t done = 0;
  for (size_t hit = m_text.find(from); hit != std::wstring::npos; hit = m_text.find(from, done)) {
    result.append(m_text, done, hit - done);
    result += to;
    done = hit + from.size();
    ++replaced;
  }
  result.append(m_text, done, std::wstring::npos);
  m_text.swap(result);
  // Callers test the result against count + 1; keep it.
  return replaced + 1;
}

void CStringEx::MakeLower() {
  Settle();
  for (wchar_t& unit : m_text) unit = static_cast<wchar_t>(std::towlower(unit));
}

void CStringEx::MakeUpper() {
  Settle();
  for (wchar_t& unit : m_text) unit = static_cast<wchar_t>(std::towupper(unit));
}

void CStringEx::MakeReverse() {
  Settle();
  std::reverse(m_text.begin(), m_text.end());
}

BOOL CStringEx::Truncate(int count) {
  Settle();
  if (GetLength() <= count) return TRUE;
  if (count < 1) return FALSE;
  m_text.resize(static_cast<size_t>(count));
  return TRUE;
}

void CStringEx::NormalizeLineBreaks() {
  Replace(kCrLf, L"\n");
  Replace(L"\r", L"\n");
  Replace(L"\n", kCrLf);
}

BOOL CStringEx::IsBlank() const {
  const int length = GetLength();
  if (length == 0) return TRUE;
  return 2 * Count(kCrLf) + Count(L" ") == length ? TRUE : FALSE;
}
