// CEventArgs: the arguments of one event call, read in the order in which the event interface
// declares them (IDispatch::Invoke passes them last first). Valid only during the call.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <optional>
#include <string>

namespace kx::platform {

class CEventArgs {
 public:
  explicit CEventArgs(DISPPARAMS* params) noexcept : m_params(params) {}

  size_t Count() const noexcept { return m_params ? m_params->cArgs : 0; }

  // Argument `index`; a VARIANT passed by reference (VT_BYREF | VT_VARIANT) is followed once.
  // NULL when there is no such argument.
  const VARIANT* Value(size_t index) const noexcept;

  // A string argument (by value or by reference); nullopt for any other type.
  std::optional<std::wstring> Text(size_t index) const;

  // An argument that converts to a 32-bit integer (by value or by reference); nullopt otherwise.
  std::optional<long> Long(size_t index) const noexcept;

  // An object argument, borrowed; NULL for any other type.
  IDispatch* Dispatch(size_t index) const noexcept;

  // Writes an out-parameter of type VARIANT_BOOL* (such as an event's Cancel); false when the
  // argument is not one.
  bool SetBool(size_t index, bool value) const noexcept;

 private:
  VARIANT* Raw(size_t index) const noexcept;

  DISPPARAMS* m_params;
};

}  // namespace kx::platform
