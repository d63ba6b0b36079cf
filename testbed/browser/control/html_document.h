// The document of one frame (IHTMLDocument2, with ICustomDoc for the host's UI handler); it reads
// the frame's current document whenever it is asked. UI thread only.
#pragma once

#include <mshtmhst.h>

#include "com/com_object.h"
#include "frame_context.h"
#include "interface_stubs.h"

namespace kx::control {

class CHtmlDocument final : public com::CComObject<CHtmlDocument, CHtmlDocument2Stubs, ICustomDoc> {
 public:
  explicit CHtmlDocument(CFrameContext frame) : m_frame(std::move(frame)) {}

  void* QueryMore(REFIID iid);

  // IHTMLDocument2
  HRESULT STDMETHODCALLTYPE get_all(IHTMLElementCollection** p) override;
  HRESULT STDMETHODCALLTYPE get_forms(IHTMLElementCollection** p) override;
  HRESULT STDMETHODCALLTYPE get_title(BSTR* p) override;
  HRESULT STDMETHODCALLTYPE put_title(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_readyState(BSTR* p) override;
  HRESULT STDMETHODCALLTYPE get_frames(IHTMLFramesCollection2** p) override;
  HRESULT STDMETHODCALLTYPE get_URL(BSTR* p) override;
  HRESULT STDMETHODCALLTYPE get_domain(BSTR* p) override;
  HRESULT STDMETHODCALLTYPE get_cookie(BSTR* p) override;
  HRESULT STDMETHODCALLTYPE get_parentWindow(IHTMLWindow2** p) override;

  // ICustomDoc: the host's handler is kept; a headless page has no menus or frames to give it.
  HRESULT STDMETHODCALLTYPE SetUIHandler(IDocHostUIHandler* handler) override;

 private:
  HRESULT Text(const std::string& expression, BSTR* out) const;

  CFrameContext m_frame;
  Microsoft::WRL::ComPtr<IDocHostUIHandler> m_uiHandler;
};

}  // namespace kx::control
