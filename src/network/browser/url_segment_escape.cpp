// The shell's segment escape, and the escape of one chosen character.
#include <cwchar>
#include <new>
#include <string>

#include "foundation/system/user_context.h"
#include "network/browser/out_text.h"
#include "network/browser/url_helpers.h"
#include "platform/module.h"
#include "platform/unique_resource.h"

namespace {

using UrlEscapeFunction = HRESULT(WINAPI*)(const wchar_t* url, wchar_t* escaped, DWORD* units, DWORD flags);

// URL_ESCAPE_SEGMENT_ONLY | URL_ESCAPE_PERCENT | URL_DONT_ESCAPE_EXTRA_INFO.
constexpr DWORD kSegmentEscapeFlags = 0x02003000;
constexpr wchar_t kLowerHexDigits[] = L"0123456789abcdef";

bool IsAsciiAlphanumeric(wchar_t ch) {
  return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9');
}

}  // namespace

BOOL EscapeUrlSegment(wchar_t** out, const wchar_t* text) {
  if (!out) return FALSE;
  kx::network::FreeOutText(out);
  if (!text) return FALSE;
  const size_t length = std::wcslen(text);
  if (length >= MAXDWORD / 2) return FALSE;
  // Loaded for this call only: the module keeps no library of its own loaded.
  const kx::platform::CModuleHandle shlwapi(LoadSystemLibrary(L"shlwapi.dll"));
  if (!shlwapi) return FALSE;
  const auto capacity = static_cast<DWORD>(2 * (length + 1));
  *out = new (std::nothrow) wchar_t[capacity]();
  if (!*out) return FALSE;
  const auto escape = kx::platform::GetProc<UrlEscapeFunction>(shlwapi.Get(), "UrlEscapeW");
  if (!escape) {
    std::wmemcpy(*out, text, length);
    return TRUE;
  }
  DWORD units = capacity;
  return SUCCEEDED(escape(text, *out, &units, kSegmentEscapeFlags));
}

BOOL EscapeChar(wchar_t** out, const wchar_t* text, wchar_t ch) {
  if (!out || !text || IsAsciiAlphanumeric(ch) || ch > 0xFF) return FALSE;
  std::wstring escaped;
  for (const wchar_t* p = text; *p; ++p) {
    if (*p != ch) {
      escaped += *p;
    } else if (ch == L' ') {
      escaped += L'+';
    } else {
      escaped += L'%';
      escaped += kLowerHexDigits[ch >> 4];
      escaped += kLowerHexDigits[ch & 0x0F];
    }
  }
  // The block keeps the size callers know, 3 x (length + 1), which every result fits.
  const size_t block = 3 * (std::wcslen(text) + 1);
  return kx::network::HandOutText(out, escaped, block - escaped.size() - 1);
}
