#include "html_window.h"

#include "html_document.h"

namespace kx::control {

void* CHtmlWindow::QueryMore(REFIID iid) {
  if (iid == __uuidof(IDispatch) || iid == __uuidof(IHTMLFramesCollection2))
    return static_cast<IHTMLWindow2*>(this);
  return nullptr;
}

HRESULT CHtmlWindow::item(VARIANT* index, VARIANT* result) {
  if (!index || !result) return E_POINTER;
  ::VariantInit(result);
  std::vector<std::string> children = m_frame.page->ChildFrames(m_frame.frameId);
  std::optional<size_t> chosen;
  if (index->vt == VT_BSTR) {
    for (size_t i = 0; i < children.size() && !chosen; ++i) {
      std::optional<std::string> name = CFrameContext{m_frame.page, children[i]}.Text("window.name");
      if (name && *name == CFrameContext::Utf8(index->bstrVal)) chosen = i;
    }
  } else {
    VARIANT number;
    ::VariantInit(&number);
    if (FAILED(::VariantChangeType(&number, index, 0, VT_I4))) return E_INVALIDARG;
    if (number.lVal >= 0 && static_cast<size_t>(number.lVal) < children.size()) chosen = number.lVal;
  }
  if (!chosen) return E_INVALIDARG;
  result->vt = VT_DISPATCH;
  result->pdispVal = com::MakeObject<CHtmlWindow>(CFrameContext{m_frame.page, children[*chosen]}).Detach();
  return S_OK;
}

HRESULT CHtmlWindow::get_length(LONG* p) {
  if (!p) return E_POINTER;
  *p = static_cast<LONG>(m_frame.page->ChildFrames(m_frame.frameId).size());
  return S_OK;
}

HRESULT CHtmlWindow::get_frames(IHTMLFramesCollection2** p) {
  if (!p) return E_POINTER;
  *p = this;
  AddRef();
  return S_OK;
}

HRESULT CHtmlWindow::get_name(BSTR* p) {
  if (!p) return E_POINTER;
  std::optional<std::string> name = m_frame.Text("window.name");
  if (!name) return E_FAIL;
  return ReturnText(*name, p);
}

HRESULT CHtmlWindow::get_document(IHTMLDocument2** p) {
  if (!p) return E_POINTER;
  *p = com::MakeObject<CHtmlDocument>(m_frame).Detach();
  return S_OK;
}

}  // namespace kx::control
