// The browser control's class over a page of the shared Chromium: embedded by a control host
// through its OLE interfaces, driven through IWebBrowser2, reporting navigations through its
// DWebBrowserEvents2 connection point, and giving the page's documents. The page lives in Chromium
// (headless, or its own window: see devtools/chromium.h); the control's window only holds its
// place in the host.
//
// Threading: apartment-threaded. Made, called and released on one thread with a message loop;
// events reach the sinks on that thread, always after the call that caused them has returned.
#pragma once

#include <ocidl.h>
#include <oleidl.h>

#include <map>
#include <memory>

#include "com/com_object.h"
#include "devtools/page.h"
#include "devtools/thread_dispatcher.h"
#include "event_connection.h"
#include "frame_browser.h"
#include "interface_stubs.h"

namespace kx::control {

// The order of the bases matters: CComObject answers IUnknown with the first one, so
// CWebBrowser2Stubs gives the control its COM identity. An interface listed here is found by
// QueryInterface without more code, while those reached only through another base need a line in
// QueryMore.
class CBrowserControl final
    : public com::CComObject<CBrowserControl, CWebBrowser2Stubs, IOleObject, IOleInPlaceObject,
                             IOleInPlaceActiveObject, IConnectionPointContainer, IPersistStreamInit,
                             IOleControl, IProvideClassInfo2> {
 public:
  // Opens no page; that waits for the first navigation. The new object already carries one
  // reference, which MakeObject hands to its ComPtr.
  CBrowserControl();

  // Hides the version in CComObject rather than overriding it. The base calls it through a pointer
  // to this class, so it has to be public.
  void* QueryMore(REFIID iid);

  // IWebBrowser2 (and the interfaces it extends)
  HRESULT STDMETHODCALLTYPE Navigate(BSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                                     VARIANT* Headers) override;
  HRESULT STDMETHODCALLTYPE Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName,
                                      VARIANT* PostData, VARIANT* Headers) override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  // Before the first navigation this gives S_FALSE and a null pointer. SUCCEEDED accepts S_FALSE,
  // so callers must test the pointer too.
  HRESULT STDMETHODCALLTYPE get_Document(IDispatch** ppDisp) override;
  HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR* LocationURL) override;
  HRESULT STDMETHODCALLTYPE get_LocationName(BSTR* LocationName) override;
  HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL* pBool) override;
  // Follows the top frame alone: loading when its navigation starts, interactive once it has
  // navigated, complete when its document is. A failed navigation does not change the value by
  // itself.
  HRESULT STDMETHODCALLTYPE get_ReadyState(READYSTATE* plReadyState) override;
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* pBool) override;
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_Silent(VARIANT_BOOL* pbSilent) override;
  HRESULT STDMETHODCALLTYPE put_Silent(VARIANT_BOOL bSilent) override;

  // IOleObject
  HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pClientSite) override;
  HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppClientSite) override;
  HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close(DWORD dwSaveOption) override;
  HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, WINBOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG lindex,
                                   HWND hwndParent, LPCRECT lprcPosRect) override;
  HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* pClsid) override;
  // OLE_S_USEREG tells the host to look up the type's name in the registry.
  HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
  HRESULT STDMETHODCALLTYPE SetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
  HRESULT STDMETHODCALLTYPE GetExtent(DWORD dwDrawAspect, SIZEL* psizel) override;
  // There is no advise holder, so a host can't subscribe to view or close notices; navigation
  // events go through the connection point instead.
  HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) override;
  HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override;
  // This method and GetWindow are inherited twice, through both in-place interfaces. One override
  // serves both copies.
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) override { return E_NOTIMPL; }
  // The destructor calls this as well, so it has to cope with a control that was never activated
  // or is already deactivated.
  HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
  HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;
  HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }
  // Nothing of the page takes keys, so every message goes on to the host.
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(WINBOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDocWindowActivate(WINBOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, WINBOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL) override { return S_OK; }

  // IConnectionPointContainer
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  // Since enumeration is not implemented, a host has to ask by id. DIID_DWebBrowserEvents2 is the
  // one id answered; others get CONNECT_E_NOCONNECTION and a null pointer.
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

  // IPersistStreamInit: nothing to persist
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) override;
  // S_FALSE means unchanged, so a host that asks first has no reason to save.
  HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE Load(LPSTREAM) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Save(LPSTREAM, WINBOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE InitNew() override { return S_OK; }

  // IOleControl
  HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE FreezeEvents(WINBOOL) override { return S_OK; }

  // IProvideClassInfo2
  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo**) override { return E_NOTIMPL; }
  // With no type information from GetClassInfo, this is how a host learns the id of the event
  // interface.
  HRESULT STDMETHODCALLTYPE GetGUID(DWORD dwGuidKind, GUID* pGUID) override;

 private:
  // Private, so the control can't live on the stack or be deleted directly. It ends when the last
  // Release deletes it through the virtual destructor of the base.
  ~CBrowserControl() override;

  // A token for the control's lifetime. Page callbacks hold it weakly, and owner may be used only
  // after a successful lock on the control's thread.
  struct CLife {
    CBrowserControl* owner;
  };
  // Must succeed before m_page is used for a navigation; false means that no page could be opened.
  bool EnsurePage();
  // Runs from the dispatcher and holds a reference to the control for its whole length, since a
  // sink may drop the last outside one.
  void OnPageEvent(const devtools::CPageEvent& event);
  // Gives the control itself for the top frame and a CFrameBrowser for others, without adding a
  // reference for the caller.
  IDispatch* FrameDispatch(const std::string& frameId, bool isTop);
  HRESULT InPlaceActivate(IOleClientSite* site, HWND parent, LPCRECT position);

  // Declared first and so destroyed last, after the page whose callback posts through it.
  devtools::CThreadDispatcher m_dispatcher;
  // The lasting strong reference to the token. Copying it into a callback would defeat the check
  // for a control that is gone.
  std::shared_ptr<CLife> m_life = std::make_shared<CLife>(CLife{this});
  // Null until the first navigation, so every use has to test it. Frame objects are given this
  // pointer as well.
  std::shared_ptr<devtools::CDevToolsPage> m_page;
  // Set in the constructor and not null afterwards, which is why the event code uses it untested.
  Microsoft::WRL::ComPtr<CEventConnectionPoint> m_events;
  // Subframes by frame id, filled when an event first names them. The top frame has no entry.
  std::map<std::string, Microsoft::WRL::ComPtr<CFrameBrowser>> m_frames;
  Microsoft::WRL::ComPtr<IOleClientSite> m_site;
  Microsoft::WRL::ComPtr<IOleInPlaceSite> m_inPlaceSite;
  // Null while the control has no window of its own; put_Visible then changes the flag alone.
  HWND m_window = nullptr;
  SIZEL m_extent{};
  READYSTATE m_readyState = READYSTATE_UNINITIALIZED;
  bool m_visible = true;
  bool m_silent = false;
};

}  // namespace kx::control
