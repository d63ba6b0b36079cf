#include "platform/ax_control_name.h"

#include <objbase.h>

namespace kx::platform {
namespace {
// A dialog item's text may be a resource ordinal: 0xFFFF followed by the id.
constexpr wchar_t kOrdinalMarker = 0xFFFF;
}  // namespace

bool NamesControl(const wchar_t* text) noexcept {
  if (!text || IS_INTRESOURCE(text)) return false;
  return text[0] != L'\0' && text[0] != kOrdinalMarker;
}

HRESULT ControlClassFromName(const wchar_t* text, CLSID* clsid) noexcept {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_NULL;
  if (!NamesControl(text)) return E_INVALIDARG;
  if (text[0] == L'{') return ::CLSIDFromString(text, clsid);
  return ::CLSIDFromProgID(text, clsid);
}

}  // namespace kx::platform
