// CMSDom operations that read attributes of elements (see ms_dom.h for the contract they share).
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"
#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom_edition.h"
#include "platform/bstr.h"

namespace kx::xml {

template <DomEdition E>
class CMSDomAttributeOps {
 public:
  static constexpr bool kGeneral = E == DomEdition::General;
  using CComBSTR = kx::platform::CComBSTR;

  // E_FAIL when name is NULL, node is no element or lacks the attribute.
  static HRESULT GetNodeAttributeInternal(IUnknown* node, BSTR name, VARIANT* value);
  // General only: the value as text; unchanged on failure.
  static HRESULT GetNodeAttribute(IUnknown* node, CComBSTR name, CStringEx& value)
    requires kGeneral;
  // A previous BSTR in *value is freed and replaced.
  static HRESULT GetNodeAttribute(IUnknown* node, CComBSTR name, BSTR* value);
  // A value that is no number returns the conversion's failure code, value unchanged.
  static HRESULT GetNodeAttribute(IUnknown* node, CComBSTR name, LONG& value);
};

extern template class CMSDomAttributeOps<DomEdition::General>;
extern template class CMSDomAttributeOps<DomEdition::Reply>;

}  // namespace kx::xml
