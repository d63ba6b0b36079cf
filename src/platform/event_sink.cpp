#include "platform/event_sink.h"

#include <new>
#include <utility>

namespace kx::platform {

using Microsoft::WRL::ComPtr;

ComPtr<CEventSink> CEventSink::Create(REFIID events) noexcept {
  ComPtr<CEventSink> sink;
  // Adopts the creation reference (this ComPtr's Attach would add another).
  *sink.GetAddressOf() = new (std::nothrow) CEventSink(events);
  return sink;
}

CEventSink::~CEventSink() = default;

void CEventSink::SetHandler(DISPID id, Handler handler) {
  if (handler) {
    m_handlers[id] = std::move(handler);
  } else {
    m_handlers.erase(id);
  }
}

void CEventSink::ClearHandlers() noexcept {
  // Swapped out first: destroying a handler's captures may run code that touches the sink.
  std::map<DISPID, Handler> dropped;
  dropped.swap(m_handlers);
}

HRESULT CEventSink::Advise(IUnknown* source) noexcept {
  if (!source) return E_POINTER;
  Unadvise();
  ComPtr<IConnectionPointContainer> container;
  HRESULT hr = source->QueryInterface(IID_PPV_ARGS(&container));
  if (FAILED(hr)) return hr;
  ComPtr<IConnectionPoint> point;
  hr = container->FindConnectionPoint(m_events, &point);
  if (FAILED(hr)) return hr;
  if (!point) return E_POINTER;
  DWORD cookie = 0;
  hr = point->Advise(static_cast<IDispatch*>(this), &cookie);
  if (FAILED(hr)) return hr;
  m_connection = std::move(point);
  m_cookie = cookie;
  return S_OK;
}

HRESULT CEventSink::Unadvise() noexcept {
  // Taken out first, so that a nested call from the source finds nothing to end.
  ComPtr<IConnectionPoint> point = std::move(m_connection);
  DWORD cookie = std::exchange(m_cookie, 0);
  if (!point) return S_FALSE;
  return point->Unadvise(cookie);
}

void CEventSink::Close() noexcept {
  Unadvise();
  ClearHandlers();
}

STDMETHODIMP CEventSink::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == m_events) {
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEventSink::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) CEventSink::Release() {
  ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP CEventSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP CEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo) {
  if (typeInfo) *typeInfo = nullptr;
  return DISP_E_BADINDEX;
}

STDMETHODIMP CEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
  if (ids) {
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  }
  return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP CEventSink::Invoke(DISPID id, REFIID riid, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO*, UINT*) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (result) ::VariantInit(result);
  try {
    auto found = m_handlers.find(id);
    if (found == m_handlers.end()) return S_OK;
    // A copy, and a reference on the sink: the handler may replace itself or close the sink.
    Handler handler = found->second;
    ComPtr<CEventSink> keep(this);
    handler(CEventArgs(params));
  } catch (...) {
    // The source cannot act on a handler's failure; the event is simply not handled.
    ::OutputDebugStringW(L"CEventSink: an exception left an event handler; the event was dropped\n");
  }
  return S_OK;
}

}  // namespace kx::platform
