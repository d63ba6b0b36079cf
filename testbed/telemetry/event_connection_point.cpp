#include <vector>

#include "record_file.h"
#include "server_lifetime.h"
#include "telemetry_object.h"

namespace kx::telemetry_server {
namespace {

// Every call on a sink's proxy, of every object: Wine's proxies of the event interface corrupt the
// heap when several threads of one process use them at the same time.
std::mutex g_sinkCalls;

}  // namespace

STDMETHODIMP CEventConnectionPoint::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEventConnectionPoint::AddRef() { return m_owner.AddRef(); }
STDMETHODIMP_(ULONG) CEventConnectionPoint::Release() { return m_owner.Release(); }

STDMETHODIMP CEventConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = kDiidTelemetryEvents;
  return S_OK;
}

STDMETHODIMP CEventConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  m_owner.AddRef();
  *container = static_cast<IConnectionPointContainer*>(&m_owner);
  return S_OK;
}

STDMETHODIMP CEventConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  const CCallScope call;
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  const std::lock_guard<std::mutex> sinkCalls(g_sinkCalls);
  Microsoft::WRL::ComPtr<IDispatch> events;
  const HRESULT hr =
      sink->QueryInterface(kDiidTelemetryEvents, reinterpret_cast<void**>(events.GetAddressOf()));
  if (FAILED(hr) || !events) {
    AppendRecord(L"AdviseRefused", 0, L"", std::to_wstring(hr));
    return CONNECT_E_CANNOTCONNECT;
  }
  DWORD newCookie = 0;
  {
    const std::lock_guard<std::mutex> guard(m_lock);
    newCookie = m_nextCookie++;
    m_sinks.emplace(newCookie, events);
  }
  *cookie = newCookie;
  AppendRecord(L"Advise", static_cast<long>(newCookie), L"", L"");
  return S_OK;
}

STDMETHODIMP CEventConnectionPoint::Unadvise(DWORD cookie) {
  const CCallScope call;
  const std::lock_guard<std::mutex> sinkCalls(g_sinkCalls);
  Microsoft::WRL::ComPtr<IDispatch> sink;
  {
    const std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_sinks.find(cookie);
    if (found == m_sinks.end()) return CONNECT_E_NOCONNECTION;
    sink = std::move(found->second);
    m_sinks.erase(found);
  }
  AppendRecord(L"Unadvise", static_cast<long>(cookie), L"", L"");
  return S_OK;
}

STDMETHODIMP CEventConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

HRESULT CEventConnectionPoint::Fire(DISPID id) {
  const std::lock_guard<std::mutex> sinkCalls(g_sinkCalls);
  std::vector<Microsoft::WRL::ComPtr<IDispatch>> sinks;
  {
    const std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& entry : m_sinks) sinks.push_back(entry.second);
  }
  HRESULT hr = S_FALSE;
  for (const auto& sink : sinks) {
    DISPPARAMS none = {};
    hr = sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    AppendRecord(L"Fire", id, L"", std::to_wstring(hr));
  }
  return hr;
}

void CEventConnectionPoint::Clear() {
  const std::lock_guard<std::mutex> sinkCalls(g_sinkCalls);
  std::map<DWORD, Microsoft::WRL::ComPtr<IDispatch>> sinks;
  const std::lock_guard<std::mutex> guard(m_lock);
  sinks.swap(m_sinks);
}

}  // namespace kx::telemetry_server
