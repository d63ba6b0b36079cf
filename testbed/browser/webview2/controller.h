// ICoreWebView2Controller: the host's handle on one web view. The page lives in Chromium (headless,
// or its own window: see devtools/chromium.h), so bounds, visibility and focus are kept but show
// nothing. Caller's thread only.
#pragma once

#include "com/com_object.h"
#include "platform/webview2.h"
#include "web_view.h"

namespace kx::webview2 {

#define KX_WEBVIEW2_PLACEHOLDER(slot) \
  HRESULT STDMETHODCALLTYPE Slot##slot() override { return E_NOTIMPL; }

class CController final : public com::CComObject<CController, ICoreWebView2Controller> {
 public:
  explicit CController(Microsoft::WRL::ComPtr<CWebView> webView) : m_webView(std::move(webView)) {}

  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL isVisible) override;
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override;
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webView) override;

  KX_WEBVIEW2_PLACEHOLDER(3)
  KX_WEBVIEW2_PLACEHOLDER(5)
  KX_WEBVIEW2_PLACEHOLDER(7)
  KX_WEBVIEW2_PLACEHOLDER(8)
  KX_WEBVIEW2_PLACEHOLDER(9)
  KX_WEBVIEW2_PLACEHOLDER(10)
  KX_WEBVIEW2_PLACEHOLDER(11)
  KX_WEBVIEW2_PLACEHOLDER(13)
  KX_WEBVIEW2_PLACEHOLDER(14)
  KX_WEBVIEW2_PLACEHOLDER(15)
  KX_WEBVIEW2_PLACEHOLDER(16)
  KX_WEBVIEW2_PLACEHOLDER(17)
  KX_WEBVIEW2_PLACEHOLDER(18)
  KX_WEBVIEW2_PLACEHOLDER(19)
  KX_WEBVIEW2_PLACEHOLDER(20)
  KX_WEBVIEW2_PLACEHOLDER(21)
  KX_WEBVIEW2_PLACEHOLDER(22)

 private:
  ~CController() override;

  Microsoft::WRL::ComPtr<CWebView> m_webView;  // empty once closed
  BOOL m_visible = TRUE;
  RECT m_bounds{};
};

#undef KX_WEBVIEW2_PLACEHOLDER

}  // namespace kx::webview2
