#include "controller.h"

namespace kx::webview2 {
namespace {

const HRESULT kClosed = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

}  // namespace

CController::~CController() { Close(); }

HRESULT CController::put_IsVisible(BOOL isVisible) {
  if (!m_webView) return kClosed;
  m_visible = isVisible;
  return S_OK;
}

HRESULT CController::put_Bounds(RECT bounds) {
  if (!m_webView) return kClosed;
  m_bounds = bounds;
  return S_OK;
}

HRESULT CController::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
  if (!m_webView) return kClosed;
  if (reason < COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC ||
      reason > COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS)
    return E_INVALIDARG;
  return S_OK;
}

HRESULT CController::NotifyParentWindowPositionChanged() { return m_webView ? S_OK : kClosed; }

HRESULT CController::Close() {
  if (m_webView) m_webView->Close();
  m_webView.Reset();
  return S_OK;
}

HRESULT CController::get_CoreWebView2(ICoreWebView2** webView) {
  if (!webView) return E_POINTER;
  *webView = nullptr;
  if (!m_webView) return kClosed;
  return m_webView.CopyTo(webView);
}

}  // namespace kx::webview2
