// CAxHost: the site of one ActiveX control inside a window of the control-host classes
// (control_host_classes.h), such as a dialog item of class "AtlAxWin140".
//
// What a caller may rely on:
// - A host exists for every window of those classes from WM_NCCREATE to WM_NCDESTROY. When the
//   window text names a control (a class id in braces or a ProgID such as "Shell.Explorer.2"),
//   the control is created in-process while the window is created, and in-place activated in the
//   window's client area; if that fails, the window is not created (and a dialog that holds it
//   fails to be created). An empty text gives an empty host that AttachControl can fill.
// - The control's position is the window's client area: it follows WM_SIZE. Focus given to the
//   host window is handed to the control.
// - When the window is destroyed the control is UI-deactivated, in-place deactivated, closed
//   without saving and given a NULL client site, and every reference the host holds is released.
//   The host object itself lives on only while the control still holds its site.
// - The window answers the two registered messages of control_host_classes.h with borrowed
//   (not AddRef'ed) IUnknown pointers: the host's own and the control's.
//
// Thread: the window's thread, in a single-threaded COM apartment. Nothing here throws.
#pragma once

#include <windows.h>

#include <mshtmhst.h>
#include <ocidl.h>
#include <oleidl.h>
#include <wrl/client.h>

#include <atomic>

namespace kx::platform {

class CAxFrame;

// The control hosted in `hostWindow`, queried for riid. Works with any host window that answers
// the control message, also one whose class another library registered first. E_POINTER for a
// NULL out-pointer, E_INVALIDARG when `hostWindow` is no window, RPC_E_WRONG_THREAD when it
// belongs to another thread, E_NOINTERFACE when it hosts no control (or is no host window).
HRESULT QueryHostedControl(HWND hostWindow, REFIID riid, void** ppv) noexcept;

template <class Interface>
HRESULT QueryHostedControl(HWND hostWindow, Interface** ppv) noexcept {
  return QueryHostedControl(hostWindow, __uuidof(Interface), reinterpret_cast<void**>(ppv));
}

class CAxHost final : public IOleClientSite,
                      public IOleInPlaceSiteEx,
                      public IOleControlSite,
                      public IDocHostUIHandler {
 public:
  // Bytes of window memory that the host classes reserve for the host pointer.
  static constexpr int kWindowExtraBytes = sizeof(LONG_PTR);
  static constexpr int kWindowHostSlot = 0;

  // The host of a window of the control-host classes, when the window belongs to the calling
  // thread and its class procedure is this module's; otherwise NULL. The pointer is borrowed:
  // valid until the window's WM_NCDESTROY.
  static CAxHost* FromWindow(HWND window) noexcept;

  // The window procedure behind the control-host classes.
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND Window() const noexcept { return m_hWnd; }

  // Creates the control that `name` names (class id in braces or ProgID) in-process, initialises
  // it as new and activates it here, replacing any control hosted before.
  HRESULT CreateControl(const wchar_t* name) noexcept;

  // Hosts an already initialised control, replacing any control hosted before. NULL only tears
  // down the current one.
  HRESULT AttachControl(IUnknown* control) noexcept;

  // Tears the hosted control down as on window destruction; the host stays usable.
  void DestroyControl() noexcept;

  // The hosted control queried for riid; E_NOINTERFACE when there is none.
  HRESULT QueryControl(REFIID riid, void** ppv) const noexcept;
  template <class Interface>
  HRESULT QueryControl(Interface** ppv) const noexcept {
    return QueryControl(__uuidof(Interface), reinterpret_cast<void**>(ppv));
  }
  // Borrowed; NULL when there is none.
  IUnknown* GetControlUnknown() const noexcept { return m_control.Get(); }

  // The handler to which the host's IDocHostUIHandler forwards every call (a reference is held
  // until it is replaced or the window is destroyed). NULL restores the control's own defaults.
  void SetExternalUIHandler(IDocHostUIHandler* handler) noexcept { m_externalUIHandler = handler; }

  bool IsInPlaceActive() const noexcept { return m_inPlaceActive; }
  bool IsUIActive() const noexcept { return m_uiActive; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IOleClientSite
  STDMETHODIMP SaveObject() override;
  STDMETHODIMP GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** ppmk) override;
  STDMETHODIMP GetContainer(IOleContainer** ppContainer) override;
  STDMETHODIMP ShowObject() override;
  STDMETHODIMP OnShowWindow(BOOL show) override;
  STDMETHODIMP RequestNewObjectLayout() override;

  // IOleWindow
  STDMETHODIMP GetWindow(HWND* phwnd) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL enterMode) override;

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override;
  STDMETHODIMP OnInPlaceActivate() override;
  STDMETHODIMP OnUIActivate() override;
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT posRect,
                                LPRECT clipRect, LPOLEINPLACEFRAMEINFO frameInfo) override;
  STDMETHODIMP Scroll(SIZE scrollExtent) override;
  STDMETHODIMP OnUIDeactivate(BOOL undoable) override;
  STDMETHODIMP OnInPlaceDeactivate() override;
  STDMETHODIMP DiscardUndoState() override;
  STDMETHODIMP DeactivateAndUndo() override;
  STDMETHODIMP OnPosRectChange(LPCRECT posRect) override;

  // IOleInPlaceSiteEx
  STDMETHODIMP OnInPlaceActivateEx(BOOL* noRedraw, DWORD flags) override;
  STDMETHODIMP OnInPlaceDeactivateEx(BOOL noRedraw) override;
  STDMETHODIMP RequestUIActivate() override;

  // IOleControlSite
  STDMETHODIMP OnControlInfoChanged() override;
  STDMETHODIMP LockInPlaceActive(BOOL lock) override;
  STDMETHODIMP GetExtendedControl(IDispatch** ppDisp) override;
  STDMETHODIMP TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) override;
  STDMETHODIMP TranslateAccelerator(MSG* msg, DWORD modifiers) override;
  STDMETHODIMP OnFocus(BOOL gotFocus) override;
  STDMETHODIMP ShowPropertyFrame() override;

  // IDocHostUIHandler: forwarded to the external handler; E_NOTIMPL without one.
  STDMETHODIMP ShowContextMenu(DWORD id, POINT* pt, IUnknown* commandTarget, IDispatch* object) override;
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override;
  STDMETHODIMP ShowUI(DWORD id, IOleInPlaceActiveObject* activeObject, IOleCommandTarget* commandTarget,
                      IOleInPlaceFrame* frame, IOleInPlaceUIWindow* doc) override;
  STDMETHODIMP HideUI() override;
  STDMETHODIMP UpdateUI() override;
  STDMETHODIMP EnableModeless(BOOL enable) override;
  STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
  STDMETHODIMP OnFrameWindowActivate(BOOL activate) override;
  STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* uiWindow, BOOL frameWindow) override;
  STDMETHODIMP TranslateAccelerator(LPMSG msg, const GUID* commandGroup, DWORD commandId) override;
  STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD reserved) override;
  STDMETHODIMP GetDropTarget(IDropTarget* dropTarget, IDropTarget** ppDropTarget) override;
  STDMETHODIMP GetExternal(IDispatch** ppDispatch) override;
  STDMETHODIMP TranslateUrl(DWORD translate, LPWSTR urlIn, LPWSTR* urlOut) override;
  STDMETHODIMP FilterDataObject(IDataObject* dataObject, IDataObject** ppDataObject) override;

 private:
  explicit CAxHost(HWND window) noexcept;
  // A new host for `window`, with one reference for the window; NULL without memory.
  static CAxHost* Create(HWND window) noexcept;
  ~CAxHost();
  CAxHost(const CAxHost&) = delete;
  CAxHost& operator=(const CAxHost&) = delete;

  // Window side (ax_host_window.cpp).
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  LRESULT OnCreate(const CREATESTRUCTW& create);
  void OnSize();
  void OnSetFocus();
  void OnDestroy();
  void DetachWindow() noexcept;

  HRESULT Activate(IUnknown* control, bool initialiseNew) noexcept;
  RECT ClientRect() const noexcept;
  void ApplyPosition() noexcept;
  IUnknown* Identity() noexcept { return static_cast<IOleClientSite*>(this); }
  void MarkInPlaceActive() noexcept;
  void MarkInPlaceInactive() noexcept;

  std::atomic<ULONG> m_refs{1};
  HWND m_hWnd;
  Microsoft::WRL::ComPtr<CAxFrame> m_frame;
  Microsoft::WRL::ComPtr<IUnknown> m_control;
  Microsoft::WRL::ComPtr<IOleObject> m_oleObject;
  Microsoft::WRL::ComPtr<IOleInPlaceObject> m_inPlaceObject;
  Microsoft::WRL::ComPtr<IDocHostUIHandler> m_externalUIHandler;
  DWORD m_miscStatus = 0;
  bool m_inPlaceActive = false;
  bool m_uiActive = false;
  bool m_tearingDown = false;
  bool m_positioning = false;
};

}  // namespace kx::platform
