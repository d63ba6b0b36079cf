#include "platform/ax_frame.h"

#include <new>

namespace kx::platform {

CAxFrame* CAxFrame::Create(HWND hostWindow) noexcept { return new (std::nothrow) CAxFrame(hostWindow); }

STDMETHODIMP CAxFrame::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IOleWindow || riid == IID_IOleInPlaceUIWindow ||
      riid == IID_IOleInPlaceFrame) {
    *ppv = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CAxFrame::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) CAxFrame::Release() {
  ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP CAxFrame::GetWindow(HWND* phwnd) {
  if (!phwnd) return E_POINTER;
  *phwnd = m_hostWindow ? ::GetAncestor(m_hostWindow, GA_ROOT) : nullptr;
  return *phwnd ? S_OK : E_FAIL;
}

STDMETHODIMP CAxFrame::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

STDMETHODIMP CAxFrame::GetBorder(LPRECT border) {
  if (border) ::SetRectEmpty(border);
  return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP CAxFrame::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }

STDMETHODIMP CAxFrame::SetBorderSpace(LPCBORDERWIDTHS widths) {
  // NULL and four zero widths both mean that the control wants no tool space.
  if (!widths || (widths->left == 0 && widths->top == 0 && widths->right == 0 && widths->bottom == 0))
    return S_OK;
  return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP CAxFrame::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }

STDMETHODIMP CAxFrame::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }

STDMETHODIMP CAxFrame::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }

STDMETHODIMP CAxFrame::RemoveMenus(HMENU) { return S_OK; }

STDMETHODIMP CAxFrame::SetStatusText(LPCOLESTR) { return S_OK; }

STDMETHODIMP CAxFrame::EnableModeless(BOOL) { return S_OK; }

STDMETHODIMP CAxFrame::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

}  // namespace kx::platform
