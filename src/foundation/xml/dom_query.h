// Asking parser objects for interfaces, and handing nodes out to callers. Any thread.
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"

namespace kx::xml {

// The object's interface I, or null when object is NULL or lacks it.
template <class I>
Microsoft::WRL::ComPtr<I> QueryAs(IUnknown* object) noexcept {
  Microsoft::WRL::ComPtr<I> result;
  if (object) object->QueryInterface(__uuidof(I), reinterpret_cast<void**>(result.GetAddressOf()));
  return result;
}

// Stores a new IUnknown reference of object in *out; the result of asking for it.
inline HRESULT HandOut(IUnknown* object, IUnknown** out) noexcept {
  if (!object || !out) return E_POINTER;
  return object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
}

}  // namespace kx::xml
