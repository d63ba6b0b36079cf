// CStringEx: loading from a module's string table.
#include <atomic>

#include "foundation/text/string_ex.h"

namespace {

// A string-table block holds 16 entries, each a 16-bit length followed by that many units.
constexpr UINT kEntriesPerBlockShift = 4;
constexpr UINT kEntryInBlockMask = 0xF;

std::atomic<CStringEx::LoadStringIdHook> g_loadStringIdHook{nullptr};

}  // namespace

void CStringEx::SetLoadStringIdHook(LoadStringIdHook hook) { g_loadStringIdHook.store(hook); }

BOOL CStringEx::LoadString(HINSTANCE module, UINT id) {
  if (const LoadStringIdHook hook = g_loadStringIdHook.load()) id = hook(id);
  Empty();

  const auto block = static_cast<WORD>((id >> kEntriesPerBlockShift) + 1);
  if (block == 0) return FALSE;  // no resource can have the name 0
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(block), RT_STRING);
  if (resource == nullptr) return FALSE;
  HGLOBAL loaded = ::LoadResource(module, resource);
  const auto* units = static_cast<const WORD*>(loaded ? ::LockResource(loaded) : nullptr);
  if (units == nullptr) return FALSE;
  const size_t size = ::SizeofResource(module, resource) / sizeof(WORD);

  size_t at = 0;
  for (UINT skip = id & kEntryInBlockMask; skip > 0; --skip) {
    if (at >= size) return FALSE;
    at += 1 + units[at];
  }
  if (at >= size) return FALSE;
  const size_t length = units[at];
  if (length == 0 || length > size - at - 1) return FALSE;
  std::wstring_view entry(reinterpret_cast<const wchar_t*>(units + at + 1), length);
  // An entry may hold a NUL; the text ends there.
  entry = entry.substr(0, entry.find(L'\0'));
  Assign(entry);
  return GetLength() > 0 ? TRUE : FALSE;
}
