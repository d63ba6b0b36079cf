// CAxFrame: the in-place frame that a host gives its control (IOleInPlaceFrame). The frame is the
// host window's top-level window; it offers no tool space and no menus, so a control shows its
// user interface inside its own window only.
//
// Thread: the host window's thread. Nothing here throws.
#pragma once

#include <windows.h>

#include <oleidl.h>

#include <atomic>

namespace kx::platform {

class CAxFrame final : public IOleInPlaceFrame {
 public:
  // A new frame for `hostWindow`, holding one reference for the caller; NULL without memory.
  static CAxFrame* Create(HWND hostWindow) noexcept;

  // The host window is gone: GetWindow fails from now on.
  void Detach() noexcept { m_hostWindow = nullptr; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IOleWindow
  STDMETHODIMP GetWindow(HWND* phwnd) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL enterMode) override;

  // IOleInPlaceUIWindow
  STDMETHODIMP GetBorder(LPRECT border) override;
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS widths) override;
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override;
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* activeObject, LPCOLESTR name) override;

  // IOleInPlaceFrame
  STDMETHODIMP InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
  STDMETHODIMP SetMenu(HMENU shared, HOLEMENU oleMenu, HWND activeObject) override;
  STDMETHODIMP RemoveMenus(HMENU shared) override;
  STDMETHODIMP SetStatusText(LPCOLESTR text) override;
  STDMETHODIMP EnableModeless(BOOL enable) override;
  STDMETHODIMP TranslateAccelerator(LPMSG msg, WORD id) override;

 private:
  explicit CAxFrame(HWND hostWindow) noexcept : m_hostWindow(hostWindow) {}
  ~CAxFrame() = default;

  std::atomic<ULONG> m_refs{1};
  HWND m_hostWindow;
};

}  // namespace kx::platform
