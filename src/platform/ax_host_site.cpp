// The host's side of the OLE embedding protocol: client site, in-place site, control site.
#include "platform/ax_frame.h"
#include "platform/ax_host.h"

namespace kx::platform {

// --- IOleClientSite ----------------------------------------------------------------------------

// The control is never saved: it lives only as long as its window.
STDMETHODIMP CAxHost::SaveObject() { return E_NOTIMPL; }

STDMETHODIMP CAxHost::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
  if (!ppmk) return E_POINTER;
  *ppmk = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::GetContainer(IOleContainer** ppContainer) {
  if (!ppContainer) return E_POINTER;
  *ppContainer = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CAxHost::ShowObject() { return S_OK; }

STDMETHODIMP CAxHost::OnShowWindow(BOOL) { return S_OK; }

STDMETHODIMP CAxHost::RequestNewObjectLayout() { return E_NOTIMPL; }

// --- IOleWindow --------------------------------------------------------------------------------

STDMETHODIMP CAxHost::GetWindow(HWND* phwnd) {
  if (!phwnd) return E_POINTER;
  *phwnd = m_hWnd;
  return m_hWnd ? S_OK : E_FAIL;
}

STDMETHODIMP CAxHost::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// --- IOleInPlaceSite(Ex) -----------------------------------------------------------------------

STDMETHODIMP CAxHost::CanInPlaceActivate() { return m_hWnd && !m_tearingDown ? S_OK : S_FALSE; }

STDMETHODIMP CAxHost::OnInPlaceActivate() {
  MarkInPlaceActive();
  return S_OK;
}

STDMETHODIMP CAxHost::OnInPlaceActivateEx(BOOL* noRedraw, DWORD) {
  if (noRedraw) *noRedraw = FALSE;
  MarkInPlaceActive();
  return S_OK;
}

STDMETHODIMP CAxHost::OnUIActivate() {
  m_uiActive = true;
  return S_OK;
}

STDMETHODIMP CAxHost::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                       LPRECT posRect, LPRECT clipRect, LPOLEINPLACEFRAMEINFO frameInfo) {
  if (ppFrame) *ppFrame = nullptr;
  if (ppDoc) *ppDoc = nullptr;
  if (!ppFrame || !ppDoc || !posRect || !clipRect || !frameInfo) return E_POINTER;
  if (!m_hWnd || !m_frame) return E_FAIL;
  m_frame.CopyTo(ppFrame);
  // No document window of its own: the frame is the only user-interface window.
  *posRect = ClientRect();
  *clipRect = *posRect;
  frameInfo->fMDIApp = FALSE;
  frameInfo->hwndFrame = ::GetAncestor(m_hWnd, GA_ROOT);
  frameInfo->haccel = nullptr;
  frameInfo->cAccelEntries = 0;
  return S_OK;
}

STDMETHODIMP CAxHost::Scroll(SIZE) { return E_NOTIMPL; }

STDMETHODIMP CAxHost::OnUIDeactivate(BOOL) {
  m_uiActive = false;
  return S_OK;
}

STDMETHODIMP CAxHost::OnInPlaceDeactivate() {
  MarkInPlaceInactive();
  return S_OK;
}

STDMETHODIMP CAxHost::OnInPlaceDeactivateEx(BOOL) {
  MarkInPlaceInactive();
  return S_OK;
}

STDMETHODIMP CAxHost::DiscardUndoState() { return S_OK; }

STDMETHODIMP CAxHost::DeactivateAndUndo() {
  if (Microsoft::WRL::ComPtr<IOleInPlaceObject> inPlace = m_inPlaceObject) inPlace->InPlaceDeactivate();
  return S_OK;
}

STDMETHODIMP CAxHost::OnPosRectChange(LPCRECT) {
  // The control's place is the host window's client area, whatever it asks for.
  ApplyPosition();
  return S_OK;
}

STDMETHODIMP CAxHost::RequestUIActivate() { return m_hWnd && !m_tearingDown ? S_OK : S_FALSE; }

// --- IOleControlSite ---------------------------------------------------------------------------

STDMETHODIMP CAxHost::OnControlInfoChanged() { return S_OK; }

STDMETHODIMP CAxHost::LockInPlaceActive(BOOL) { return S_OK; }

STDMETHODIMP CAxHost::GetExtendedControl(IDispatch** ppDisp) {
  if (!ppDisp) return E_POINTER;
  *ppDisp = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CAxHost::TransformCoords(POINTL*, POINTF*, DWORD) { return E_NOTIMPL; }

STDMETHODIMP CAxHost::TranslateAccelerator(MSG*, DWORD) { return S_FALSE; }

STDMETHODIMP CAxHost::OnFocus(BOOL) { return S_OK; }

STDMETHODIMP CAxHost::ShowPropertyFrame() { return E_NOTIMPL; }

}  // namespace kx::platform
