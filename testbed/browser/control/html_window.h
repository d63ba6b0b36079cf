// The window of one frame (IHTMLWindow2), which is also the collection of the frames inside it,
// as in the browser control. UI thread only.
#pragma once

#include "com/com_object.h"
#include "frame_context.h"
#include "interface_stubs.h"

namespace kx::control {

class CHtmlWindow final : public com::CComObject<CHtmlWindow, CHtmlWindow2Stubs> {
 public:
  explicit CHtmlWindow(CFrameContext frame) : m_frame(std::move(frame)) {}

  void* QueryMore(REFIID iid);

  // IHTMLFramesCollection2: the child frames by position or window name.
  HRESULT STDMETHODCALLTYPE item(VARIANT* index, VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE get_length(LONG* p) override;
  // IHTMLWindow2
  HRESULT STDMETHODCALLTYPE get_frames(IHTMLFramesCollection2** p) override;
  HRESULT STDMETHODCALLTYPE get_name(BSTR* p) override;
  HRESULT STDMETHODCALLTYPE get_document(IHTMLDocument2** p) override;

 private:
  CFrameContext m_frame;
};

}  // namespace kx::control
