#include "html_document.h"

#include "html_collection.h"
#include "html_window.h"

namespace kx::control {

void* CHtmlDocument::QueryMore(REFIID iid) {
  if (iid == __uuidof(IDispatch) || iid == __uuidof(IHTMLDocument)) return static_cast<IHTMLDocument2*>(this);
  return nullptr;
}

HRESULT CHtmlDocument::Text(const std::string& expression, BSTR* out) const {
  if (!out) return E_POINTER;
  *out = nullptr;
  std::optional<std::string> text = m_frame.Text(expression);
  if (!text) return E_FAIL;
  return ReturnText(*text, out);
}

HRESULT CHtmlDocument::get_all(IHTMLElementCollection** p) {
  if (!p) return E_POINTER;
  *p = com::MakeObject<CElementCollection>(m_frame, "Array.from(document.all)").Detach();
  return S_OK;
}

HRESULT CHtmlDocument::get_forms(IHTMLElementCollection** p) {
  if (!p) return E_POINTER;
  *p = com::MakeObject<CElementCollection>(m_frame, "Array.from(document.forms)").Detach();
  return S_OK;
}

HRESULT CHtmlDocument::get_title(BSTR* p) { return Text("document.title", p); }
HRESULT CHtmlDocument::get_readyState(BSTR* p) { return Text("document.readyState", p); }
HRESULT CHtmlDocument::get_URL(BSTR* p) { return Text("document.URL", p); }
HRESULT CHtmlDocument::get_domain(BSTR* p) { return Text("document.domain", p); }
HRESULT CHtmlDocument::get_cookie(BSTR* p) { return Text("document.cookie", p); }

HRESULT CHtmlDocument::put_title(BSTR v) {
  return m_frame.Value("document.title = " + ScriptLiteral(v) + ", true") ? S_OK : E_FAIL;
}

HRESULT CHtmlDocument::get_frames(IHTMLFramesCollection2** p) {
  if (!p) return E_POINTER;
  *p = com::MakeObject<CHtmlWindow>(m_frame).Detach();
  return S_OK;
}

HRESULT CHtmlDocument::get_parentWindow(IHTMLWindow2** p) {
  if (!p) return E_POINTER;
  *p = com::MakeObject<CHtmlWindow>(m_frame).Detach();
  return S_OK;
}

HRESULT CHtmlDocument::SetUIHandler(IDocHostUIHandler* handler) {
  m_uiHandler = handler;
  return S_OK;
}

}  // namespace kx::control
