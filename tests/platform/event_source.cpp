/*
 * Keeps the sinks connected for one event interface and calls them on demand. The object is both
 * the container and its only connection point, so the two interfaces share one reference count.
 * Advise stores a reference with a cookie, Unadvise gives it back, and Fire allows a sink to
 * disconnect itself during its call.
 */
#include "platform/event_source.h"

#include <olectl.h>

#include <algorithm>

namespace kx::test {

CTestEventSource::~CTestEventSource() {
  for (const Connection& c : m_sinks) c.sink->Release();
}

HRESULT CTestEventSource::Fire(DISPID id, std::vector<VARIANT> args) {
  std::reverse(args.begin(), args.end());  // Invoke takes the last argument first
  DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  std::vector<IDispatch*> sinks;
  // Fire walks a copy because a handler may call Unadvise, which erases from m_sinks and would
  // invalidate the iteration.
  for (const Connection& c : m_sinks) sinks.push_back(c.sink);
  HRESULT hr = S_FALSE;
  for (IDispatch* sink : sinks) {
    hr = sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }
  return hr;
}

STDMETHODIMP CTestEventSource::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // Both bases derive from IUnknown; answering with the same one each time keeps the object's COM
  // identity.
  if (riid == IID_IUnknown || riid == IID_IConnectionPointContainer) {
    *ppv = static_cast<IConnectionPointContainer*>(this);
  } else if (riid == IID_IConnectionPoint) {
    *ppv = static_cast<IConnectionPoint*>(this);
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CTestEventSource::Release() {
  ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP CTestEventSource::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (riid != m_events) return CONNECT_E_NOCONNECTION;
  *point = this;
  AddRef();
  return S_OK;
}

STDMETHODIMP CTestEventSource::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = m_events;
  return S_OK;
}

STDMETHODIMP CTestEventSource::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = this;
  AddRef();
  return S_OK;
}

STDMETHODIMP CTestEventSource::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  void* events = nullptr;
  // The reference that QueryInterface adds here is the one the connection owns.
  if (FAILED(sink->QueryInterface(m_events, &events))) return CONNECT_E_CANNOTCONNECT;
  *cookie = m_nextCookie++;
  m_sinks.push_back({*cookie, static_cast<IDispatch*>(events)});
  return S_OK;
}

STDMETHODIMP CTestEventSource::Unadvise(DWORD cookie) {
  auto found =
      std::find_if(m_sinks.begin(), m_sinks.end(), [&](const Connection& c) { return c.cookie == cookie; });
  if (found == m_sinks.end()) return CONNECT_E_NOCONNECTION;
  IDispatch* sink = found->sink;
  // The entry goes before the release: Release may destroy the sink, and code run by that finds
  // the list already up to date.
  m_sinks.erase(found);
  sink->Release();
  return S_OK;
}

}  // namespace kx::test
