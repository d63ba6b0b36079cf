// CStringEx: construction, assignment, access and comparison.
#include "foundation/text/string_ex.h"

#include <comdef.h>

#include <climits>
#include <functional>

#include "foundation/text/conversions.h"
#include "foundation/text/string_helpers.h"

namespace {

// A text without a NUL within this many units counts as empty.
constexpr size_t kMaxMeasuredUnits = INT_MAX;

std::wstring_view Measure(const wchar_t* text) {
  if (text == nullptr) return {};
  return std::wstring_view(text, StrNLenW(text, kMaxMeasuredUnits));
}

}  // namespace

CStringEx::CStringEx() noexcept = default;

CStringEx::CStringEx(const CStringEx& other) {
  if (other.HoldsBuffer()) Assign(other.View());
}

CStringEx::CStringEx(CStringEx&& other) noexcept
    : m_text(std::move(other.m_text)), m_bHasBuffer(other.m_bHasBuffer), m_bLocked(other.m_bLocked) {
  other.m_text.clear();
  other.m_bHasBuffer = false;
  other.m_bLocked = 0;
}

CStringEx::CStringEx(const wchar_t* text) { SetString(text); }
CStringEx::CStringEx(const char* text) { SetString(text); }
CStringEx::CStringEx(std::wstring_view text) { Assign(text); }

CStringEx::~CStringEx() = default;

CStringEx& CStringEx::operator=(const CStringEx& other) {
  if (this == &other) return *this;
  if (!other.HoldsBuffer()) {
    Empty();
    return *this;
  }
  m_bLocked = 0;
  Assign(other.View());
  return *this;
}

CStringEx& CStringEx::operator=(CStringEx&& other) noexcept {
  if (this == &other) return *this;
  m_text = std::move(other.m_text);
  m_bHasBuffer = other.m_bHasBuffer;
  m_bLocked = other.m_bLocked;
  other.m_text.clear();
  other.m_bHasBuffer = false;
  other.m_bLocked = 0;
  return *this;
}

CStringEx& CStringEx::operator=(const wchar_t* text) {
  SetString(text);
  return *this;
}

CStringEx& CStringEx::operator=(const char* text) {
  SetString(text);
  return *this;
}

void CStringEx::SetString(const wchar_t* text) {
  if (text == nullptr) {
    Empty();
    return;
  }
  m_bLocked = 0;
  Assign(Measure(text));
}

void CStringEx::SetString(const char* text) {
  if (text == nullptr) {
    Empty();
    return;
  }
  const std::unique_ptr<wchar_t[]> wide = MultiByteToWideAlloc(text, CP_ACP);
  m_bLocked = 0;
  Assign(Measure(wide.get()));
}

BOOL CStringEx::SetUtf8(const char* text) {
  if (text == nullptr) return FALSE;
  const std::unique_ptr<wchar_t[]> wide = MultiByteToWideAlloc(text, CP_UTF8);
  const std::wstring_view converted = Measure(wide.get());
  if (converted.empty()) return FALSE;
  m_bLocked = 0;
  Assign(converted);
  return TRUE;
}

void CStringEx::Empty() {
  m_text.clear();
  m_text.shrink_to_fit();
  m_bHasBuffer = false;
  m_bLocked = 0;
}

std::wstring_view CStringEx::View() const noexcept {
  if (m_bLocked == 0) return m_text;
  return std::wstring_view(m_text.c_str());
}

void CStringEx::Settle() {
  if (m_bLocked != 0) m_text.resize(std::wcslen(m_text.c_str()));
}

void CStringEx::Assign(std::wstring_view text) {
  const std::less<const wchar_t*> before;
  const bool inside = !text.empty() && !before(text.data(), m_text.data()) &&
                      before(text.data(), m_text.data() + m_text.size() + 1);
  if (inside) {
    std::wstring copy(text);
    m_text.swap(copy);
  } else {
    m_text.assign(text);
  }
  m_bHasBuffer = true;
}

int CStringEx::GetLength() const {
  const size_t length = View().size();
  return length >= kMaxMeasuredUnits ? 0 : static_cast<int>(length);
}

const wchar_t* CStringEx::GetString() const {
  m_bHasBuffer = true;
  return m_text.c_str();
}

CStringEx::operator LPCTSTR() const { return GetString(); }

wchar_t CStringEx::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return 0;
  return View()[static_cast<size_t>(index)];
}

wchar_t CStringEx::SetAt(int index, wchar_t ch) {
  if (index < 0 || index >= GetLength()) return 0;
  Settle();
  if (ch == L'\0') {
    m_text.resize(static_cast<size_t>(index));
  } else {
    m_text[static_cast<size_t>(index)] = ch;
  }
  return ch;
}

BSTR CStringEx::AllocSysString() const {
  if (!HoldsBuffer()) return nullptr;
  const std::wstring_view text = View();
  BSTR copy = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (copy == nullptr) throw _com_error(E_OUTOFMEMORY);
  return copy;
}

wchar_t* CStringEx::CopyToNewBuffer() const {
  m_bHasBuffer = true;
  const std::wstring_view text = View();
  auto* copy = new wchar_t[text.size() + 1];
  text.copy(copy, text.size());
  copy[text.size()] = L'\0';
  return copy;
}

int CStringEx::Compare(const wchar_t* text) const {
  if (HoldsBuffer()) {
    if (text == nullptr) return GetLength() > 0 ? 1 : 0;
    return StrCmp(GetString(), text);
  }
  return (text == nullptr || *text == L'\0') ? 0 : -1;
}

int CStringEx::CompareNoCase(const wchar_t* text) const {
  if (HoldsBuffer()) {
    if (text == nullptr) return GetLength() > 0 ? 1 : 0;
    return StrICmp(GetString(), text);
  }
  return (text == nullptr || *text == L'\0') ? 0 : -1;
}

bool CStringEx::operator==(const CStringEx& other) const { return Compare(other.GetString()) == 0; }
bool CStringEx::operator!=(const CStringEx& other) const { return Compare(other.GetString()) != 0; }
bool CStringEx::operator==(const wchar_t* text) const { return Compare(text) == 0; }
bool CStringEx::operator!=(const wchar_t* text) const { return Compare(text) != 0; }
