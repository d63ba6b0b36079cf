#include "frame_browser.h"

#include "html_document.h"

namespace kx::control {

HRESULT FrameDocument(const CFrameContext& frame, IDispatch** document) {
  if (!document) return E_POINTER;
  *document = com::MakeObject<CHtmlDocument>(frame).Detach();
  return S_OK;
}

void* CFrameBrowser::QueryMore(REFIID iid) {
  if (iid == __uuidof(IDispatch) || iid == __uuidof(IWebBrowser) || iid == __uuidof(IWebBrowserApp))
    return static_cast<IWebBrowser2*>(this);
  return nullptr;
}

HRESULT CFrameBrowser::get_Document(IDispatch** ppDisp) { return FrameDocument(m_frame, ppDisp); }

HRESULT CFrameBrowser::get_LocationURL(BSTR* LocationURL) {
  return ReturnText(m_frame.page->FrameUrl(m_frame.frameId), LocationURL);
}

HRESULT CFrameBrowser::get_LocationName(BSTR* LocationName) {
  return ReturnText(m_frame.Text("document.title").value_or(""), LocationName);
}

}  // namespace kx::control
