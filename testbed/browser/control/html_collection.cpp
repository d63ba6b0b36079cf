#include "html_collection.h"

#include "devtools/utf8.h"
#include "html_element.h"

namespace kx::control {
namespace {

using Microsoft::WRL::ComPtr;

bool IsMissing(const VARIANT& value) { return value.vt == VT_EMPTY || value.vt == VT_ERROR; }

std::optional<long> AsNumber(const VARIANT& value) {
  VARIANT number;
  ::VariantInit(&number);
  if (FAILED(::VariantChangeType(&number, const_cast<VARIANT*>(&value), 0, VT_I4))) return std::nullopt;
  return number.lVal;
}

std::optional<long> Length(const CFrameContext& frame, const std::string& scope) {
  std::optional<Json::Value> length = frame.Value("(" + scope + ").length");
  if (!length || !length->isInt()) return std::nullopt;
  return length->asInt();
}

HRESULT ElementAt(const CFrameContext& frame, const std::string& scope, long position, IDispatch** result) {
  ComPtr<CHtmlElement> element =
      CHtmlElement::Find(frame, "(" + scope + ")[" + std::to_string(position) + "]");
  if (element) {
    *result = element->Dispatch();
    (*result)->AddRef();
  }
  return S_OK;
}

}  // namespace

HRESULT ItemOf(const CFrameContext& frame, const std::string& scope, const VARIANT& name,
               const VARIANT& index, IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (name.vt != VT_BSTR) {
    std::optional<long> position = AsNumber(name);
    if (!position) return E_INVALIDARG;
    return *position < 0 ? S_OK : ElementAt(frame, scope, *position, result);
  }
  std::string named = "(" + scope + ").filter(e => e.id === " + ScriptLiteral(name.bstrVal) +
                      " || e.getAttribute('name') === " + ScriptLiteral(name.bstrVal) + ")";
  if (!IsMissing(index)) {
    std::optional<long> position = AsNumber(index);
    if (!position) return E_INVALIDARG;
    return *position < 0 ? S_OK : ElementAt(frame, named, *position, result);
  }
  std::optional<long> count = Length(frame, named);
  if (!count || *count == 0) return S_OK;
  if (*count == 1) return ElementAt(frame, named, 0, result);
  *result = com::MakeObject<CElementCollection>(frame, named).Detach();
  return S_OK;
}

HRESULT TagsOf(const CFrameContext& frame, const std::string& scope, const VARIANT& tagName,
               IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (tagName.vt != VT_BSTR) return E_INVALIDARG;
  std::string tagged =
      "(" + scope + ").filter(e => e.tagName === " + ScriptLiteral(tagName.bstrVal) + ".toUpperCase())";
  *result = com::MakeObject<CElementCollection>(frame, tagged).Detach();
  return S_OK;
}

HRESULT CElementCollection::get_length(LONG* p) {
  if (!p) return E_POINTER;
  std::optional<long> length = Length(m_frame, m_scope);
  *p = length.value_or(0);
  return length ? S_OK : E_FAIL;
}

HRESULT CElementCollection::item(VARIANT name, VARIANT index, IDispatch** pdisp) {
  return ItemOf(m_frame, m_scope, name, index, pdisp);
}

HRESULT CElementCollection::tags(VARIANT tagName, IDispatch** pdisp) {
  return TagsOf(m_frame, m_scope, tagName, pdisp);
}

}  // namespace kx::control
