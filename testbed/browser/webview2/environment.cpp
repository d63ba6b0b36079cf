#include "environment.h"

#include <chrono>
#include <cwchar>
#include <string>
#include <thread>

#include "controller.h"
#include "devtools/page.h"
#include "web_view.h"

namespace kx::webview2 {
namespace {

using Microsoft::WRL::ComPtr;

// What the runtime reports when it finds no browser to run.
const HRESULT kNoBrowser = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// How a start goes, from the host process's KX_WEBVIEW2_START at the moment it asks, so that a
// test host can switch it between calls: unset or empty, as Chromium lets it; "never", the
// environment is never reported; "fail", no browser is reported on the next turn of the loop;
// "fail:MS", no browser is reported after MS milliseconds.
struct StartMode {
  bool never = false;
  bool fail = false;
  unsigned delayMs = 0;
};

StartMode ReadStartMode() {
  wchar_t value[64] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"KX_WEBVIEW2_START", value, ARRAYSIZE(value));
  StartMode mode;
  if (length == 0 || length >= ARRAYSIZE(value)) return mode;
  const std::wstring text(value, length);
  if (text == L"never") {
    mode.never = true;
  } else if (text == L"fail") {
    mode.fail = true;
  } else if (text.rfind(L"fail:", 0) == 0) {
    mode.fail = true;
    mode.delayMs = static_cast<unsigned>(std::wcstoul(text.c_str() + 5, nullptr, 10));
  }
  return mode;
}

}  // namespace

HRESULT CEnvironment::Create(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  if (!handler) return E_POINTER;
  ComPtr<CEnvironment> environment = com::MakeObject<CEnvironment>();
  if (!environment->m_dispatcher.IsValid()) return E_FAIL;
  ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> completion(handler);
  devtools::CThreadDispatcher::CPoster poster = environment->m_dispatcher.Poster();
  const StartMode mode = ReadStartMode();
  if (mode.never) return S_OK;  // the caller waits for a report that does not come
  if (mode.fail) {
    std::thread([poster, environment, completion, delay = mode.delayMs]() mutable {
      if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      poster.Post([environment, completion] { completion->Invoke(kNoBrowser, nullptr); });
    }).detach();
    return S_OK;
  }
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
