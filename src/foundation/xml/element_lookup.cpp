/*
 * Checks a tag against a narrow name pattern and then selects the elements that carry it.
 * SelectElementsByTag puts the tag after "//" only when IsTagName accepts it, so "item[1]" or
 * "a/b" never reaches the parser from here. The list is emptied before the first check, so no
 * earlier result survives a failure.
 */
#include "foundation/xml/element_lookup.h"

#include <cwchar>
#include <cwctype>
#include <new>
#include <string>
#include <string_view>

#include "platform/bstr.h"

namespace kx::xml {
namespace {

constexpr wchar_t kAnyElement[] = L"*";
constexpr wchar_t kAnywhere[] = L"//";

bool IsNameStart(wchar_t ch) noexcept { return ch == L'_' || ch >= 0x80 || std::iswalpha(ch); }

bool IsNameChar(wchar_t ch) noexcept {
  return IsNameStart(ch) || (ch >= L'0' && ch <= L'9') || ch == L'-' || ch == L'.' || ch == L':';
}

}  // namespace

bool IsTagName(const wchar_t* tag) noexcept {
  if (!tag || !*tag) return false;
  if (std::wstring_view(tag) == kAnyElement) return true;
  if (!IsNameStart(*tag)) return false;
  for (const wchar_t* ch = tag + 1; *ch; ++ch) {
    if (!IsNameChar(*ch)) return false;
  }
  // "ns:" has a prefix but no local part, so it is refused; "ns:item" passes.
  return tag[std::wcslen(tag) - 1] != L':';
}

HRESULT SelectElementsByTag(IXMLDOMDocument* document, const wchar_t* tag,
                            IXMLDOMNodeListPtr& list) noexcept {
  list.Reset();
  if (!document) return E_FAIL;
  if (!IsTagName(tag)) return S_FALSE;
  std::wstring path;
  try {
    path.assign(kAnywhere).append(tag);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  const kx::platform::CComBSTR query(path.c_str());
  if (!query.Get()) return E_OUTOFMEMORY;
  if (FAILED(document->selectNodes(query, &list)) || !list) return E_FAIL;
  return S_OK;
}

}  // namespace kx::xml
