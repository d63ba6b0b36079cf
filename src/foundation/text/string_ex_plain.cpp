// CStringEx: the static functions on plain texts.
#include <cwctype>

#include "foundation/text/string_ex.h"

namespace {

int Sign(unsigned a, unsigned b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Unit-wise as unsigned 16-bit values over at most count units; a proper prefix sorts first.
template <class Map>
int CompareUnits(const wchar_t* a, const wchar_t* b, size_t count, Map map) {
  if (a == nullptr || b == nullptr) return -1;
  for (size_t i = 0; i < count; ++i) {
    const unsigned ua = static_cast<unsigned short>(map(a[i]));
    const unsigned ub = static_cast<unsigned short>(map(b[i]));
    if (ua != ub || ua == 0) return Sign(ua, ub);
  }
  return 0;
}

wchar_t Same(wchar_t ch) { return ch; }
wchar_t Lower(wchar_t ch) { return static_cast<wchar_t>(std::towlower(ch)); }

}  // namespace

wchar_t* CStringEx::StrChr(const wchar_t* text, wchar_t ch) {
  if (text == nullptr) return nullptr;
  for (const wchar_t* p = text; *p != L'\0'; ++p) {
    if (*p == ch) return const_cast<wchar_t*>(p);
  }
  return nullptr;
}

wchar_t* CStringEx::StrRChr(const wchar_t* text, wchar_t ch) {
  if (text == nullptr) return nullptr;
  const wchar_t* last = nullptr;
  for (const wchar_t* p = text; *p != L'\0'; ++p) {
    if (*p == ch) last = p;
  }
  return const_cast<wchar_t*>(last);
}

wchar_t* CStringEx::StrStr(const wchar_t* text, const wchar_t* sub) {
  if (text == nullptr || sub == nullptr) return nullptr;
  for (const wchar_t* p = text;; ++p) {
    size_t i = 0;
    while (sub[i] != L'\0' && p[i] == sub[i]) ++i;
    if (sub[i] == L'\0') return const_cast<wchar_t*>(p);
    if (*p == L'\0') return nullptr;
  }
}

int CStringEx::StrCmp(const wchar_t* a, const wchar_t* b) { return CompareUnits(a, b, SIZE_MAX, Same); }

int CStringEx::StrNCmp(const wchar_t* a, const wchar_t* b, size_t count) {
  return CompareUnits(a, b, count, Same);
}

int CStringEx::StrICmp(const wchar_t* a, const wchar_t* b) { return CompareUnits(a, b, SIZE_MAX, Lower); }
