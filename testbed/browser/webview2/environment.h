// ICoreWebView2Environment over the shared Chromium. Each controller gets a page of its own;
// Chromium and its pages are started on worker threads, which hold what they hand over, and
// the results reach the thread that asked later, through its message loop.
#pragma once

#include <memory>

#include "com/com_object.h"
#include "devtools/chromium.h"
#include "devtools/thread_dispatcher.h"
#include "platform/webview2.h"

namespace kx::webview2 {

class CEnvironment final : public com::CComObject<CEnvironment, ICoreWebView2Environment> {
 public:
  // Made on the thread that asked for it; Chromium is started on a worker and the handler
  // invoked on this thread when it runs (or with the failure).
  static HRESULT Create(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;

  CEnvironment() = default;

 private:
  ~CEnvironment() override = default;

  devtools::CThreadDispatcher m_dispatcher;
  std::shared_ptr<devtools::CChromium> m_chromium;  // keeps Chromium while the environment lives
};

}  // namespace kx::webview2
