// IWebBrowser2 of a frame inside the page: what the control's events pass as pDisp for frames
// (for the top page they pass the control itself). UI thread only.
#pragma once

#include "com/com_object.h"
#include "frame_context.h"
#include "interface_stubs.h"

namespace kx::control {

class CFrameBrowser final : public com::CComObject<CFrameBrowser, CWebBrowser2Stubs> {
 public:
  explicit CFrameBrowser(CFrameContext frame) : m_frame(std::move(frame)) {}

  void* QueryMore(REFIID iid);

  HRESULT STDMETHODCALLTYPE get_Document(IDispatch** ppDisp) override;
  HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR* LocationURL) override;
  HRESULT STDMETHODCALLTYPE get_LocationName(BSTR* LocationName) override;

 private:
  CFrameContext m_frame;
};

// The document of a frame as the IDispatch that get_Document hands out.
HRESULT FrameDocument(const CFrameContext& frame, IDispatch** document);

}  // namespace kx::control
