// The host's IDocHostUIHandler. An HTML control looks for it on its client site; every call goes
// to the handler that the window's owner set, and without one E_NOTIMPL lets the control do what
// it does by default.
#include "platform/ax_host.h"

namespace kx::platform {

// A copy per call: the handler may replace itself while it runs.
using UIHandlerPtr = Microsoft::WRL::ComPtr<IDocHostUIHandler>;

STDMETHODIMP CAxHost::ShowContextMenu(DWORD id, POINT* pt, IUnknown* commandTarget, IDispatch* object) {
  if (UIHandlerPtr handler = m_externalUIHandler)
    return handler->ShowContextMenu(id, pt, commandTarget, object);
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::GetHostInfo(DOCHOSTUIINFO* info) {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->GetHostInfo(info);
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::ShowUI(DWORD id, IOleInPlaceActiveObject* activeObject,
                             IOleCommandTarget* commandTarget, IOleInPlaceFrame* frame,
                             IOleInPlaceUIWindow* doc) {
  if (UIHandlerPtr handler = m_externalUIHandler)
    return handler->ShowUI(id, activeObject, commandTarget, frame, doc);
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::HideUI() {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->HideUI();
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::UpdateUI() {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->UpdateUI();
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::EnableModeless(BOOL enable) {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->EnableModeless(enable);
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::OnDocWindowActivate(BOOL activate) {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->OnDocWindowActivate(activate);
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::OnFrameWindowActivate(BOOL activate) {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->OnFrameWindowActivate(activate);
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* uiWindow, BOOL frameWindow) {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->ResizeBorder(border, uiWindow, frameWindow);
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::TranslateAccelerator(LPMSG msg, const GUID* commandGroup, DWORD commandId) {
  if (UIHandlerPtr handler = m_externalUIHandler)
    return handler->TranslateAccelerator(msg, commandGroup, commandId);
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::GetOptionKeyPath(LPOLESTR* key, DWORD reserved) {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->GetOptionKeyPath(key, reserved);
  if (key) *key = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::GetDropTarget(IDropTarget* dropTarget, IDropTarget** ppDropTarget) {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->GetDropTarget(dropTarget, ppDropTarget);
  if (ppDropTarget) *ppDropTarget = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::GetExternal(IDispatch** ppDispatch) {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->GetExternal(ppDispatch);
  if (ppDispatch) *ppDispatch = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::TranslateUrl(DWORD translate, LPWSTR urlIn, LPWSTR* urlOut) {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->TranslateUrl(translate, urlIn, urlOut);
  if (urlOut) *urlOut = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::FilterDataObject(IDataObject* dataObject, IDataObject** ppDataObject) {
  if (UIHandlerPtr handler = m_externalUIHandler) return handler->FilterDataObject(dataObject, ppDataObject);
  if (ppDataObject) *ppDataObject = nullptr;
  return E_NOTIMPL;
}

}  // namespace kx::platform
