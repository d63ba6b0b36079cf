// FormatNewString and StrStrNoCase.
#include <cstdarg>
#include <cstdio>
#include <cwctype>
#include <memory>
#include <new>
#include <string>

#include "network/browser/out_text.h"
#include "network/browser/url_helpers.h"

BOOL FormatNewString(wchar_t** out, const wchar_t* format, ...) {
  if (!out) return FALSE;
  kx::network::FreeOutText(out);
  if (!format) return FALSE;
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = _vscwprintf(format, measure);
  va_end(measure);
  BOOL ok = FALSE;
  if (length >= 0) {
    const size_t units = static_cast<size_t>(length) + 1;
    std::unique_ptr<wchar_t[]> text(new (std::nothrow) wchar_t[units]());
    if (text && _vsnwprintf(text.get(), units, format, args) >= 0) {
      *out = text.release();
      ok = TRUE;
    }
  }
  va_end(args);
  return ok;
}

const wchar_t* StrStrNoCase(const wchar_t* text, const wchar_t* sub) {
  if (!text || !sub) return nullptr;
  auto lower = [](std::wstring value) {
    for (wchar_t& ch : value) ch = static_cast<wchar_t>(std::towlower(ch));
    return value;
  };
  const size_t position = lower(text).find(lower(sub));
  return position == std::wstring::npos ? nullptr : text + position;
}
