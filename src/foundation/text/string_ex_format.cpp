// CStringEx: printf-style formatting.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "foundation/text/string_ex.h"

namespace {

// What the estimate adds to the counted units.
constexpr int64_t kEstimateSlack = 4;
constexpr int64_t kAlternateFormUnits = 2;  // "0x" and the like
constexpr int64_t kCharacterUnits = 2;
constexpr int64_t kNullStringUnits = 6;  // "(null)"
constexpr int64_t kEmptyStringUnits = 1;
constexpr int64_t kIntegerUnits = 32;
constexpr int64_t kFloatUnits = 128;
constexpr int64_t kFixedFloatUnits = 312;  // the digits of the largest double in %f
constexpr int64_t kMaxFieldValue = INT32_MAX;

enum class ArgumentSize { Default, Narrow, Wide };

int64_t ReadNumber(const wchar_t*& p) {
  int64_t value = 0;
  while (*p >= L'0' && *p <= L'9') {
    value = std::min(value * 10 + (*p - L'0'), kMaxFieldValue);
    ++p;
  }
  return value;
}

// The length of a string argument, reading no further than a precision allows.
int64_t StringUnits(const void* text, bool narrow, int64_t precision) {
  if (text == nullptr) return kNullStringUnits;
  const size_t limit = precision > 0 ? static_cast<size_t>(precision) : SIZE_MAX;
  const size_t length = narrow ? strnlen(static_cast<const char*>(text), limit)
                               : wcsnlen(static_cast<const wchar_t*>(text), limit);
  return length == 0 ? kEmptyStringUnits : static_cast<int64_t>(length);
}

}  // namespace

int CStringEx::EstimateFormatLength(const wchar_t* format, va_list args) {
  if (format == nullptr) return static_cast<int>(kEstimateSlack);
  va_list a;
  va_copy(a, args);
  int64_t total = 0;
  const wchar_t* p = format;
  while (*p != L'\0') {
    if (*p != L'%') {
      ++total;
      ++p;
      continue;
    }
    ++p;
    if (*p == L'%') {
      ++total;
      ++p;
      continue;
    }
    int64_t width = 0;
    int64_t precision = 0;
    bool widthGiven = false;
    for (;; ++p) {
      if (*p == L'#') {
        total += kAlternateFormUnits;
      } else if (*p == L'*') {
        width = va_arg(a, int);
        widthGiven = true;
      } else if (*p != L'-' && *p != L'+' && *p != L'0' && *p != L' ') {
        break;
      }
    }
    if (!widthGiven) width = ReadNumber(p);
    if (*p == L'.') {
      ++p;
      if (*p == L'*') {
        precision = va_arg(a, int);
        ++p;
      } else {
        precision = ReadNumber(p);
      }
    }
    ArgumentSize size = ArgumentSize::Default;
    bool wide64 = false;
    for (;;) {
      if (StrNCmp(p, L"I64", 3) == 0) {
        wide64 = true;
        p += 3;
      } else if (*p == L'h') {
        size = ArgumentSize::Narrow;
        ++p;
      } else if (*p == L'l') {
        size = ArgumentSize::Wide;
        ++p;
      } else if (*p == L'F' || *p == L'L' || *p == L'N') {
        ++p;
      } else {
        break;
      }
    }
    const wchar_t conversion = *p;
    if (conversion == L'\0') break;
    ++p;
    switch (conversion) {
      case L'c':
      case L'C':
        (void)va_arg(a, int);
        total += kCharacterUnits;
        break;
      case L's':
      case L'S': {
        const bool narrow =
            size == ArgumentSize::Narrow || (size == ArgumentSize::Default && conversion == L'S');
        int64_t item = StringUnits(va_arg(a, const void*), narrow, precision);
        if (precision > 0) item = std::min(item, precision);
        total += std::max(item, width);
        break;
      }
      case L'd':
      case L'i':
      case L'o':
      case L'u':
      case L'x':
      case L'X':
        if (wide64) {
          (void)va_arg(a, long long);
        } else {
          (void)va_arg(a, int);
        }
        total += std::max(width + precision, kIntegerUnits);
        break;
      case L'p':
        (void)va_arg(a, void*);
        total += std::max(width + precision, kIntegerUnits);
        break;
      // 'E', 'a' and 'A' take a double as 'e' does; skipping it would misread every later argument.
      case L'e':
      case L'E':
      case L'g':
      case L'G':
      case L'a':
      case L'A':
        (void)va_arg(a, double);
        total += std::max(width + precision, kFloatUnits);
        break;
      case L'f':
        (void)va_arg(a, double);
        total += std::max(precision + kFixedFloatUnits, kFloatUnits);
        break;
      case L'n':
        (void)va_arg(a, void*);
        break;
      default:
        break;
    }
  }
  va_end(a);
  return static_cast<int>(std::min(total + kEstimateSlack, kMaxFieldValue));
}

void CStringEx::FormatV(const wchar_t* format, va_list args) {
  if (format == nullptr || m_bLocked != 0) return;
  va_list measure;
  va_copy(measure, args);
  const int length = _vscwprintf(format, measure);
  va_end(measure);
  if (length < 0) return;
  // A new buffer: the arguments may point into the old one.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  if (_vsnwprintf(text.data(), text.size(), format, args) < 0) return;
  text.resize(static_cast<size_t>(length));
  m_text.swap(text);
  m_bHasBuffer = true;
}

void CStringEx::Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CStringEx::Format(HINSTANCE module, UINT id, ...) {
  CStringEx format;
  if (!format.LoadString(module, id)) return;
  va_list args;
  va_start(args, id);
  FormatV(format.GetString(), args);
  va_end(args);
}
