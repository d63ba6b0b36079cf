// UIHandler: the document host handler that the login dialog installs on each page of the browser
// control. It asks the control to render DPI-aware and leaves everything else (context menus,
// accelerators, drop targets) to the control's own defaults.
//
// It has no state and no reference count of its own: it lives exactly as long as the dialog that
// embeds it, which outlives every page it is installed on. User-interface thread only.
#pragma once

#include <windows.h>

#include <mshtmhst.h>

class UIHandler final : public IDocHostUIHandler {
 public:
  UIHandler() = default;
  UIHandler(const UIHandler&) = delete;
  UIHandler& operator=(const UIHandler&) = delete;
  virtual ~UIHandler() = default;

  // IUnknown: answers IUnknown and IDocHostUIHandler; AddRef gives 1 and Release 0.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 0; }

  // Adds DOCHOSTUIFLAG_DPI_AWARE to the flags the control passes in; S_OK. Every other operation
  // is E_NOTIMPL.
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override;
  STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return E_NOTIMPL; }
  STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                      IOleInPlaceUIWindow*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP HideUI() override { return E_NOTIMPL; }
  STDMETHODIMP UpdateUI() override { return E_NOTIMPL; }
  STDMETHODIMP EnableModeless(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
  STDMETHODIMP GetExternal(IDispatch**) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP FilterDataObject(IDataObject*, IDataObject**) override { return E_NOTIMPL; }
};
