#include "platform/ax_host.h"

#include <objbase.h>

#include <new>
#include <utility>

#include "platform/ax_control_name.h"
#include "platform/ax_frame.h"
#include "platform/ax_himetric.h"
#include "platform/control_host_classes.h"

namespace kx::platform {

using Microsoft::WRL::ComPtr;

HRESULT QueryHostedControl(HWND hostWindow, REFIID riid, void** ppv) noexcept {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  UINT message = ControlHostGetControlMessage();
  if (!hostWindow || !message || !::IsWindow(hostWindow)) return E_INVALIDARG;
  // The pointer that the window hands out is usable only in its own apartment (and process).
  if (::GetWindowThreadProcessId(hostWindow, nullptr) != ::GetCurrentThreadId()) return RPC_E_WRONG_THREAD;
  auto* control = reinterpret_cast<IUnknown*>(::SendMessageW(hostWindow, message, 0, 0));
  if (!control) return E_NOINTERFACE;
  return control->QueryInterface(riid, ppv);
}

CAxHost::CAxHost(HWND window) noexcept : m_hWnd(window) {}

CAxHost* CAxHost::Create(HWND window) noexcept {
  CAxFrame* frame = CAxFrame::Create(window);
  if (!frame) return nullptr;
  auto* host = new (std::nothrow) CAxHost(window);
  if (!host) {
    frame->Release();
    return nullptr;
  }
  // Adopts the frame's creation reference (this ComPtr's Attach would add another).
  *host->m_frame.GetAddressOf() = frame;
  return host;
}

CAxHost::~CAxHost() {
  if (m_frame) m_frame->Detach();
}

CAxHost* CAxHost::FromWindow(HWND window) noexcept {
  if (!window || ::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId()) return nullptr;
  // Only this module's class procedure keeps a host in the window memory; another library may
  // have registered the class names first.
  auto procedure = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(window, GCLP_WNDPROC));
  if (procedure != &ControlHostWindowProc) return nullptr;
  return reinterpret_cast<CAxHost*>(::GetWindowLongPtrW(window, kWindowHostSlot));
}

STDMETHODIMP CAxHost::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
    *ppv = static_cast<IOleClientSite*>(this);
  } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite || riid == IID_IOleInPlaceSiteEx) {
    *ppv = static_cast<IOleInPlaceSiteEx*>(this);
  } else if (riid == IID_IOleControlSite) {
    *ppv = static_cast<IOleControlSite*>(this);
  } else if (riid == IID_IDocHostUIHandler) {
    *ppv = static_cast<IDocHostUIHandler*>(this);
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CAxHost::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) CAxHost::Release() {
  ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

HRESULT CAxHost::CreateControl(const wchar_t* name) noexcept {
  CLSID clsid{};
  HRESULT hr = ControlClassFromName(name, &clsid);
  if (FAILED(hr)) return hr;
  ComPtr<IUnknown> control;
  hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&control));
  if (FAILED(hr)) return hr;
  return Activate(control.Get(), true);
}

HRESULT CAxHost::AttachControl(IUnknown* control) noexcept {
  if (!control) {
    DestroyControl();
    return S_OK;
  }
  return Activate(control, false);
}

HRESULT CAxHost::Activate(IUnknown* control, bool initialiseNew) noexcept {
  // The new control may be the one hosted now; hold it while the old one is torn down.
  ComPtr<IUnknown> keep(control);
  if (m_tearingDown) return E_UNEXPECTED;
  DestroyControl();
  if (!m_hWnd) return E_UNEXPECTED;

  m_control = control;
  m_miscStatus = 0;
  control->QueryInterface(IID_PPV_ARGS(&m_oleObject));
  if (m_oleObject && FAILED(m_oleObject->GetMiscStatus(DVASPECT_CONTENT, &m_miscStatus))) m_miscStatus = 0;

  IOleClientSite* site = this;
  const bool siteFirst = (m_miscStatus & OLEMISC_SETCLIENTSITEFIRST) != 0;
  HRESULT hr = S_OK;
  if (m_oleObject && siteFirst) hr = m_oleObject->SetClientSite(site);
  if (SUCCEEDED(hr) && initialiseNew) {
    ComPtr<IPersistStreamInit> persist;
    if (SUCCEEDED(control->QueryInterface(IID_PPV_ARGS(&persist)))) hr = persist->InitNew();
  }
  if (SUCCEEDED(hr) && m_oleObject && !siteFirst) hr = m_oleObject->SetClientSite(site);
  if (SUCCEEDED(hr) && m_oleObject) {
    RECT client = ClientRect();
    SIZEL extent = PixelsToHimetric(m_hWnd, client.right - client.left, client.bottom - client.top);
    // Many controls size themselves from their in-place rectangle alone and refuse an extent.
    m_oleObject->SetExtent(DVASPECT_CONTENT, &extent);
    if (!(m_miscStatus & OLEMISC_INVISIBLEATRUNTIME)) {
      hr = m_oleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, m_hWnd, &client);
    }
  }
  if (FAILED(hr)) DestroyControl();
  return hr;
}

void CAxHost::DestroyControl() noexcept {
  if (m_tearingDown) return;
  m_tearingDown = true;
  // Locals keep each interface alive while the control calls back into this site, which may
  // reset the members.
  ComPtr<IOleInPlaceObject> inPlace = m_inPlaceObject;
  ComPtr<IOleObject> oleObject = std::move(m_oleObject);
  ComPtr<IUnknown> control = std::move(m_control);
  if (inPlace) {
    if (m_uiActive) inPlace->UIDeactivate();
    if (m_inPlaceActive) inPlace->InPlaceDeactivate();
  }
  if (oleObject) {
    oleObject->Close(OLECLOSE_NOSAVE);
    oleObject->SetClientSite(nullptr);
  }
  MarkInPlaceInactive();
  m_miscStatus = 0;
  m_tearingDown = false;
}

HRESULT CAxHost::QueryControl(REFIID riid, void** ppv) const noexcept {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!m_control) return E_NOINTERFACE;
  return m_control->QueryInterface(riid, ppv);
}

RECT CAxHost::ClientRect() const noexcept {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  return client;
}

void CAxHost::ApplyPosition() noexcept {
  // A control may answer SetObjectRects with OnPosRectChange, which lands here again.
  if (m_positioning) return;
  m_positioning = true;
  RECT client = ClientRect();
  if (m_oleObject) {
    SIZEL extent = PixelsToHimetric(m_hWnd, client.right - client.left, client.bottom - client.top);
    m_oleObject->SetExtent(DVASPECT_CONTENT, &extent);
  }
  if (ComPtr<IOleInPlaceObject> inPlace = m_inPlaceObject) inPlace->SetObjectRects(&client, &client);
  m_positioning = false;
}

void CAxHost::MarkInPlaceActive() noexcept {
  m_inPlaceActive = true;
  if (m_control && !m_inPlaceObject) m_control->QueryInterface(IID_PPV_ARGS(&m_inPlaceObject));
}

void CAxHost::MarkInPlaceInactive() noexcept {
  m_inPlaceActive = false;
  m_uiActive = false;
  m_inPlaceObject.Reset();
}

}  // namespace kx::platform
