// CMSDom operations that set texts and attributes (see ms_dom.h for the contract they share).
//
// Setting a text replaces all children of an element by one text node (NULL: empty). Numbers are
// written "%d", "%f" (six decimals) or "%I64d".
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom_edition.h"
#include "platform/bstr.h"

namespace kx::xml {

template <DomEdition E>
class CMSDomSetOps {
 public:
  static constexpr bool kGeneral = E == DomEdition::General;
  using CComBSTR = kx::platform::CComBSTR;

  // --- The node itself ---

  // The text is borrowed.
  static HRESULT SetNodeValueInternal(IUnknown* node, BSTR text);
  static HRESULT SetNodeValue(IUnknown* node, CComBSTR text);
  // General only.
  static HRESULT SetNodeValue(IUnknown* node, LONG value)
    requires kGeneral;
  static HRESULT SetNodeValue(IUnknown* node, double value)
    requires kGeneral;
  static HRESULT SetNodeValue(IUnknown* node, __int64 value)
    requires kGeneral;

  // --- The first node that path selects under node; E_FAIL when none ---

  // Path and text are borrowed.
  static HRESULT SetChildNodeValueInternal(IUnknown* node, BSTR path, BSTR text);
  static HRESULT SetChildNodeValue(IUnknown* node, CComBSTR path, CComBSTR text);
  // A literal text takes this form, not the truth value's.
  static HRESULT SetChildNodeValue(IUnknown* node, CComBSTR path, const wchar_t* text);
  // General only. The truth value takes bool, because BOOL is int, the number form below: "1" or
  // "0".
  static HRESULT SetChildNodeValue(IUnknown* node, CComBSTR path, bool value)
    requires kGeneral;
  static HRESULT SetChildNodeValue(IUnknown* node, CComBSTR path, int value)
    requires kGeneral;
  static HRESULT SetChildNodeValue(IUnknown* node, CComBSTR path, LONG value)
    requires kGeneral;
  static HRESULT SetChildNodeValue(IUnknown* node, CComBSTR path, double value)
    requires kGeneral;
  static HRESULT SetChildNodeValue(IUnknown* node, CComBSTR path, __int64 value)
    requires kGeneral;

  // --- Attributes ---

  // Adds the attribute or replaces its value in place (never a second attribute of one name).
  static HRESULT SetNodeAttribute(IUnknown* node, const wchar_t* name, const wchar_t* value);
  static HRESULT SetNodeAttribute(IUnknown* node, CComBSTR name, CComBSTR value);

  // --- Update or create (general only) ---

  // Sets the text of the node that path selects under parent, or appends an element named path
  // with the text. child, when given, receives the element found or created.
  static HRESULT UpdateChildNode(IUnknown* parent, CComBSTR path, CComBSTR text, IUnknown** child)
    requires kGeneral;
  // The same with the number's text, but child receives only an element that was found.
  static HRESULT UpdateChildNode(IUnknown* parent, CComBSTR path, LONG value, IUnknown** child)
    requires kGeneral;
  static HRESULT UpdateChildNode(IUnknown* parent, CComBSTR path, int value, IUnknown** child)
    requires kGeneral;
  static HRESULT UpdateChildNode(IUnknown* parent, CComBSTR path, double value, IUnknown** child)
    requires kGeneral;
  // The text of the node that srcPath selects under src becomes the text of a new element name
  // appended to dst.
  static HRESULT CopyNodeValue(IUnknown* src, CComBSTR srcPath, IUnknown* dst, CComBSTR name)
    requires kGeneral;
  // The same into the node that dstPath selects under dst, or a new element named dstPath.
  static HRESULT SyncNodeValue(IUnknown* src, CComBSTR srcPath, IUnknown* dst, CComBSTR dstPath)
    requires kGeneral;
};

extern template class CMSDomSetOps<DomEdition::General>;
extern template class CMSDomSetOps<DomEdition::Reply>;

}  // namespace kx::xml
