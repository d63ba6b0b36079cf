#include "html_element.h"

#include "html_collection.h"

namespace kx::control {
namespace {

constexpr char kInput[] = "INPUT";
constexpr char kForm[] = "FORM";

}  // namespace

Microsoft::WRL::ComPtr<CHtmlElement> CHtmlElement::Find(const CFrameContext& frame,
                                                        const std::string& expression) {
  std::optional<Json::Value> tag =
      frame.Value("(e => e instanceof Element ? e.tagName : null)(" + expression + ")");
  if (!tag || !tag->isString()) return nullptr;
  return com::MakeObject<CHtmlElement>(frame, expression, tag->asString());
}

void* CHtmlElement::QueryMore(REFIID iid) { return iid == __uuidof(IDispatch) ? Dispatch() : nullptr; }

bool CHtmlElement::Refuses(REFIID iid) {
  if (iid == __uuidof(IHTMLInputTextElement)) return m_tagName != kInput;
  if (iid == __uuidof(IHTMLFormElement)) return m_tagName != kForm;
  return false;
}

HRESULT CHtmlElement::Text(const std::string& member, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  std::optional<std::string> text = m_frame.Text(
      "(e => { const v = " + member + "; return v == null ? '' : String(v); })(" + m_expression + ")");
  if (!text) return E_FAIL;
  return ReturnText(*text, out);
}

HRESULT CHtmlElement::Flag(const std::string& member, VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  std::optional<Json::Value> value = m_frame.Value("(e => !!" + member + ")(" + m_expression + ")");
  if (!value) return E_FAIL;
  *out = value->asBool() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

std::string CHtmlElement::Elements() const { return "Array.from((" + m_expression + ").elements)"; }

HRESULT CHtmlElement::get_type(BSTR* p) { return Text("e.type", p); }
HRESULT CHtmlElement::get_value(BSTR* p) { return Text("e.value", p); }
HRESULT CHtmlElement::get_defaultValue(BSTR* p) { return Text("e.defaultValue", p); }
HRESULT CHtmlElement::get_disabled(VARIANT_BOOL* p) { return Flag("e.disabled", p); }
HRESULT CHtmlElement::get_readOnly(VARIANT_BOOL* p) { return Flag("e.readOnly", p); }
HRESULT CHtmlElement::get_name(BSTR* p) { return Text("e.getAttribute('name')", p); }
HRESULT CHtmlElement::get_action(BSTR* p) { return Text("e.getAttribute('action')", p); }
HRESULT CHtmlElement::get_method(BSTR* p) { return Text("e.method", p); }

HRESULT CHtmlElement::put_value(BSTR v) {
  return m_frame.Value("(" + m_expression + ").value = " + ScriptLiteral(v) + ", true") ? S_OK : E_FAIL;
}

HRESULT CHtmlElement::put_name(BSTR v) {
  return m_frame.Value("(" + m_expression + ").setAttribute('name', " + ScriptLiteral(v) + "), true")
             ? S_OK
             : E_FAIL;
}

HRESULT CHtmlElement::get_length(LONG* p) {
  if (!p) return E_POINTER;
  std::optional<Json::Value> length = m_frame.Value("(" + Elements() + ").length");
  if (!length || !length->isInt()) return E_FAIL;
  *p = length->asInt();
  return S_OK;
}

HRESULT CHtmlElement::get_elements(IDispatch** p) {
  if (!p) return E_POINTER;
  *p = com::MakeObject<CElementCollection>(m_frame, Elements()).Detach();
  return S_OK;
}

HRESULT CHtmlElement::submit() {
  return m_frame.Value("(" + m_expression + ").submit(), true") ? S_OK : E_FAIL;
}

HRESULT CHtmlElement::item(VARIANT name, VARIANT index, IDispatch** pdisp) {
  return ItemOf(m_frame, Elements(), name, index, pdisp);
}

HRESULT CHtmlElement::tags(VARIANT tagName, IDispatch** pdisp) {
  return TagsOf(m_frame, Elements(), tagName, pdisp);
}

}  // namespace kx::control
