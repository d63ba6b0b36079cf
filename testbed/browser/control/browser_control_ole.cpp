// The control's side of OLE embedding: the host gives a site, asks for in-place activation and
// moves the control's window.
#include <exdisp.h>

#include "browser_control.h"

namespace kx::control {
namespace {

constexpr wchar_t kWindowClass[] = L"KxBrowserControlWindow";
// What the browser control reports of itself to a host.
constexpr DWORD kMiscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT |
                              OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

void RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW existing{sizeof(existing)};
  if (::GetClassInfoExW(instance, kWindowClass, &existing)) return;
  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = instance;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kWindowClass;
  ::RegisterClassExW(&wc);
}

}  // namespace

HRESULT CBrowserControl::SetClientSite(IOleClientSite* pClientSite) {
  m_site = pClientSite;
  m_inPlaceSite.Reset();
  if (pClientSite)
    pClientSite->QueryInterface(__uuidof(IOleInPlaceSite),
                                reinterpret_cast<void**>(m_inPlaceSite.GetAddressOf()));
  return S_OK;
}

HRESULT CBrowserControl::GetClientSite(IOleClientSite** ppClientSite) {
  if (!ppClientSite) return E_POINTER;
  *ppClientSite = nullptr;
  if (!m_site) return S_OK;
  return m_site.CopyTo(ppClientSite);
}

HRESULT CBrowserControl::Close(DWORD dwSaveOption) { return InPlaceDeactivate(); }

HRESULT CBrowserControl::DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG lindex,
                                HWND hwndParent, LPCRECT lprcPosRect) {
  switch (iVerb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
      return InPlaceActivate(pActiveSite ? pActiveSite : m_site.Get(), hwndParent, lprcPosRect);
    case OLEIVERB_HIDE:
      if (m_window) ::ShowWindow(m_window, SW_HIDE);
      return S_OK;
    default:
      return OLEOBJ_S_INVALIDVERB;
  }
}

HRESULT CBrowserControl::InPlaceActivate(IOleClientSite* site, HWND parent, LPCRECT position) {
  if (m_window) {
    if (position) SetObjectRects(position, position);
    ::ShowWindow(m_window, m_visible ? SW_SHOWNA : SW_HIDE);
    return S_OK;
  }
  Microsoft::WRL::ComPtr<IOleInPlaceSite> inPlace = m_inPlaceSite;
  if (site && site != m_site.Get())
    site->QueryInterface(__uuidof(IOleInPlaceSite),
                         reinterpret_cast<void**>(inPlace.ReleaseAndGetAddressOf()));
  RECT placed = position ? *position : RECT{};
  if (inPlace) {
    if (inPlace->CanInPlaceActivate() != S_OK) return E_FAIL;
    inPlace->OnInPlaceActivate();
    if (!parent) inPlace->GetWindow(&parent);
    Microsoft::WRL::ComPtr<IOleInPlaceFrame> frame;
    Microsoft::WRL::ComPtr<IOleInPlaceUIWindow> document;
    RECT clip{};
    OLEINPLACEFRAMEINFO info{sizeof(info)};
    RECT given{};
    if (SUCCEEDED(
            inPlace->GetWindowContext(frame.GetAddressOf(), document.GetAddressOf(), &given, &clip, &info)) &&
        !position)
      placed = given;
  }
  if (!parent) return E_INVALIDARG;
  HINSTANCE instance = ThisModule();
  RegisterWindowClass(instance);
  m_window = ::CreateWindowExW(0, kWindowClass, L"",
                               WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (m_visible ? WS_VISIBLE : 0),
                               placed.left, placed.top, placed.right - placed.left,
                               placed.bottom - placed.top, parent, nullptr, instance, nullptr);
  if (!m_window) return HRESULT_FROM_WIN32(::GetLastError());
  m_inPlaceSite = inPlace;
  return S_OK;
}

HRESULT CBrowserControl::GetUserClassID(CLSID* pClsid) { return GetClassID(pClsid); }

HRESULT CBrowserControl::GetClassID(CLSID* pClassID) {
  if (!pClassID) return E_POINTER;
  *pClassID = CLSID_WebBrowser;
  return S_OK;
}

HRESULT CBrowserControl::SetExtent(DWORD dwDrawAspect, SIZEL* psizel) {
  if (!psizel) return E_POINTER;
  if (dwDrawAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  m_extent = *psizel;
  return S_OK;
}

HRESULT CBrowserControl::GetExtent(DWORD dwDrawAspect, SIZEL* psizel) {
  if (!psizel) return E_POINTER;
  if (dwDrawAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  *psizel = m_extent;
  return S_OK;
}

HRESULT CBrowserControl::GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) {
  if (!pdwStatus) return E_POINTER;
  *pdwStatus = kMiscStatus;
  return S_OK;
}

HRESULT CBrowserControl::GetWindow(HWND* phwnd) {
  if (!phwnd) return E_POINTER;
  *phwnd = m_window;
  return m_window ? S_OK : E_FAIL;
}

HRESULT CBrowserControl::InPlaceDeactivate() {
  if (!m_window) return S_OK;
  ::DestroyWindow(m_window);
  m_window = nullptr;
  if (m_inPlaceSite) m_inPlaceSite->OnInPlaceDeactivate();
  return S_OK;
}

HRESULT CBrowserControl::SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) {
  if (!lprcPosRect) return E_POINTER;
  if (m_window)
    ::MoveWindow(m_window, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                 lprcPosRect->bottom - lprcPosRect->top, TRUE);
  return S_OK;
}

}  // namespace kx::control
