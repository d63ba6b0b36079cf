#include "platform/event_sink_args.h"

#include "platform/variant.h"

namespace kx::platform {

VARIANT* CEventArgs::Raw(size_t index) const noexcept {
  if (!m_params || !m_params->rgvarg || index >= m_params->cArgs) return nullptr;
  VARIANT* value = &m_params->rgvarg[m_params->cArgs - 1 - index];
  if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal) value = value->pvarVal;
  return value;
}

const VARIANT* CEventArgs::Value(size_t index) const noexcept { return Raw(index); }

std::optional<std::wstring> CEventArgs::Text(size_t index) const {
  const VARIANT* value = Raw(index);
  if (!value) return std::nullopt;
  if (value->vt == VT_BSTR) return std::wstring(value->bstrVal, ::SysStringLen(value->bstrVal));
  if (value->vt == (VT_BYREF | VT_BSTR) && value->pbstrVal) {
    return std::wstring(*value->pbstrVal, ::SysStringLen(*value->pbstrVal));
  }
  return std::nullopt;
}

std::optional<long> CEventArgs::Long(size_t index) const noexcept {
  const VARIANT* value = Raw(index);
  if (!value) return std::nullopt;
  // Texts are not numbers here, even when they would convert.
  VARTYPE type = value->vt & VT_TYPEMASK;
  if (type == VT_BSTR || type == VT_DISPATCH || type == VT_UNKNOWN || type == VT_EMPTY || type == VT_NULL) {
    return std::nullopt;
  }
  CComVariant copy;
  if (FAILED(::VariantCopyInd(copy.Put(), const_cast<VARIANT*>(value))) || FAILED(copy.ChangeType(VT_I4)))
    return std::nullopt;
  return copy.lVal;
}

IDispatch* CEventArgs::Dispatch(size_t index) const noexcept {
  const VARIANT* value = Raw(index);
  if (!value) return nullptr;
  if (value->vt == VT_DISPATCH) return value->pdispVal;
  if (value->vt == (VT_BYREF | VT_DISPATCH) && value->ppdispVal) return *value->ppdispVal;
  return nullptr;
}

bool CEventArgs::SetBool(size_t index, bool set) const noexcept {
  VARIANT* value = Raw(index);
  if (!value || value->vt != (VT_BYREF | VT_BOOL) || !value->pboolVal) return false;
  *value->pboolVal = set ? VARIANT_TRUE : VARIANT_FALSE;
  return true;
}

}  // namespace kx::platform
