#include "environment.h"

#include <thread>

#include "controller.h"
#include "devtools/page.h"
#include "web_view.h"

namespace kx::webview2 {
namespace {

using Microsoft::WRL::ComPtr;

// What the runtime reports when it finds no browser to run.
const HRESULT kNoBrowser = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

}  // namespace

HRESULT CEnvironment::Create(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  if (!handler) return E_POINTER;
  ComPtr<CEnvironment> environment = com::MakeObject<CEnvironment>();
  if (!environment->m_dispatcher.IsValid()) return E_FAIL;
  ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> completion(handler);
  devtools::CThreadDispatcher::CPoster poster = environment->m_dispatcher.Poster();
  std::thread([poster, environment, completion]() mutable {
    std::shared_ptr<devtools::CChromium> chromium = devtools::CChromium::Acquire();
    poster.Post([environment, completion, chromium] {
      if (!chromium) {
        completion->Invoke(kNoBrowser, nullptr);
        return;
      }
      environment->m_chromium = chromium;
      completion->Invoke(S_OK, environment.Get());
    });
  }).detach();
  return S_OK;
}

HRESULT CEnvironment::CreateCoreWebView2Controller(
    HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  if (!handler) return E_POINTER;
  if (!::IsWindow(parentWindow)) return E_INVALIDARG;
  ComPtr<CWebView> webView = com::MakeObject<CWebView>();
  ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> completion(handler);
  devtools::CThreadDispatcher::CPoster poster = m_dispatcher.Poster();
  devtools::CDevToolsPage::EventHandler onEvent = webView->PageEventHandler();
  std::thread([poster, webView, completion, onEvent]() mutable {
    std::shared_ptr<devtools::CDevToolsPage> page = devtools::CDevToolsPage::Open(onEvent);
    poster.Post([webView, completion, page] {
      if (!page) {
        completion->Invoke(kNoBrowser, nullptr);
        return;
      }
      webView->AttachPage(page);
      completion->Invoke(S_OK, com::MakeObject<CController>(webView).Get());
    });
  }).detach();
  return S_OK;
}

}  // namespace kx::webview2
