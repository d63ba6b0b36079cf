// CMSDom operations that read the texts and typed values of nodes (see ms_dom.h for the contract
// they share).
//
// Numbers are the leading decimal integer of the text (white space and a sign accepted, no digits:
// 0), saturated to the target type; doubles are scanned as "%lf".
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"
#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom_edition.h"
#include "platform/bstr.h"

namespace kx::xml {

template <DomEdition E>
class CMSDomValueOps {
 public:
  static constexpr bool kGeneral = E == DomEdition::General;
  static constexpr bool kReply = E == DomEdition::Reply;
  using CComBSTR = kx::platform::CComBSTR;

  // --- The node itself ---

  static HRESULT GetNodeValueInternal(IUnknown* node, BSTR* text);
  // General only: the value is assigned in every case (empty when there is no text).
  static HRESULT GetNodeValue(IUnknown* node, CStringEx& value)
    requires kGeneral;
  // The truth value takes bool, because BOOL is int, the number form below: ParseBool of the text.
  // An empty text: E_FAIL, value unchanged.
  static HRESULT GetNodeValue(IUnknown* node, bool& value);
  // An empty text: E_FAIL, value unchanged.
  static HRESULT GetNodeValue(IUnknown* node, LONG& value);
  // An empty text leaves the value unchanged and returns the internal result, without a line.
  static HRESULT GetNodeValue(IUnknown* node, int& value);
  // An empty text: E_FAIL; an unreadable one leaves the value unchanged.
  static HRESULT GetNodeValue(IUnknown* node, DOUBLE& value);

  // --- Under a node, by path: the first node that the path selects ---
  // A selected node with an empty text succeeds and leaves a number or flag unchanged.

  // The path is borrowed, not freed.
  static HRESULT GetChildNodeValueInternal(IUnknown* node, BSTR path, BSTR* text);
  // On failure the general edition empties value, the reply edition leaves it unchanged.
  static HRESULT GetChildNodeValue(IUnknown* node, CComBSTR path, CStringEx& value);
  // Reply only.
  static HRESULT GetChildNodeValue(IUnknown* node, CComBSTR path, BSTR* text)
    requires kReply;
  static HRESULT GetChildNodeValue(IUnknown* node, CComBSTR path, BOOL& value);
  static HRESULT GetChildNodeValue(IUnknown* node, CComBSTR path, LONG& value);
  static HRESULT GetChildNodeValue(IUnknown* node, CComBSTR path, ULONG& value);
  // An unreadable text stores 0.0.
  static HRESULT GetChildNodeValue(IUnknown* node, CComBSTR path, double& value);
  // General only.
  static HRESULT GetChildNodeValue(IUnknown* node, CComBSTR path, __int64& value)
    requires kGeneral;
  // General only: TRUE when path selects nothing or the node's text is empty.
  static BOOL IsChildNodeValueEmpty(IUnknown* node, CComBSTR path)
    requires kGeneral;

  // The module's yes/no rule, the same as CXML::ParseBool.
  static BOOL ParseBool(const wchar_t* text);
};

extern template class CMSDomValueOps<DomEdition::General>;
extern template class CMSDomValueOps<DomEdition::Reply>;

}  // namespace kx::xml
