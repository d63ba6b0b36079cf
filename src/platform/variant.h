// CComVariant: the owner of one VARIANT, cleared on destruction and before it is reused.
#pragma once

#include <windows.h>

namespace kx::platform {

class CComVariant : public VARIANT {
 public:
  CComVariant() noexcept { ::VariantInit(this); }
  CComVariant(const wchar_t* text) {  // NOLINT: implicit by design
    ::VariantInit(this);
    vt = VT_BSTR;
    bstrVal = ::SysAllocString(text ? text : L"");
  }
  CComVariant(long value) noexcept {  // NOLINT: implicit by design
    ::VariantInit(this);
    vt = VT_I4;
    lVal = value;
  }
  CComVariant(bool value) noexcept {  // NOLINT: implicit by design
    ::VariantInit(this);
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
  CComVariant(IUnknown* unknown) noexcept {  // NOLINT: implicit by design; adds a reference
    ::VariantInit(this);
    vt = VT_UNKNOWN;
    punkVal = unknown;
    if (unknown) unknown->AddRef();
  }
  CComVariant(const VARIANT& other) {  // NOLINT: implicit by design
    ::VariantInit(this);
    ::VariantCopy(this, const_cast<VARIANT*>(&other));
  }
  CComVariant(const CComVariant& other) : CComVariant(static_cast<const VARIANT&>(other)) {}
  CComVariant& operator=(const CComVariant& other) {
    if (this != &other) ::VariantCopy(this, const_cast<CComVariant*>(&other));
    return *this;
  }
  ~CComVariant() { ::VariantClear(this); }

  HRESULT Clear() noexcept { return ::VariantClear(this); }
  // For out-parameters: clears first.
  VARIANT* Put() noexcept {
    ::VariantClear(this);
    return this;
  }
  HRESULT ChangeType(VARTYPE type) noexcept { return ::VariantChangeType(this, this, 0, type); }
};

}  // namespace kx::platform
