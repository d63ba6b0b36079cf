// A COM completion handler of WebView2 (environment or controller created) that forwards the
// result to a callable. The browser may hold it and call it later, after its owner is gone; the
// callable must cope with that (it captures no owner that could be destroyed). Reference counted.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "platform/webview2.h"

namespace kx::vdk {

template <class Interface, class Result>
class CCompletionHandler final : public Interface {
 public:
  using Callback = std::function<void(HRESULT, Result*)>;
  explicit CCompletionHandler(Callback callback) : m_callback(std::move(callback)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid != __uuidof(IUnknown) && riid != __uuidof(Interface)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, Result* result) override {
    try {
      if (m_callback) m_callback(errorCode, result);
      return S_OK;
    } catch (...) {
      return E_UNEXPECTED;  // no exception leaves a COM method
    }
  }

 private:
  ~CCompletionHandler() = default;
  std::atomic<ULONG> m_refs{1};
  Callback m_callback;
};

using CEnvironmentCompletedHandler =
    CCompletionHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, ICoreWebView2Environment>;
using CControllerCompletedHandler =
    CCompletionHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, ICoreWebView2Controller>;

}  // namespace kx::vdk
