#include "event_connection.h"

#include <exdisp.h>
#include <olectl.h>

#include <vector>

namespace kx::control {

void CEventConnectionPoint::Detach() {
  m_container = nullptr;
  m_sinks.clear();
}

void CEventConnectionPoint::Fire(DISPID event, DISPPARAMS& parameters) {
  std::vector<std::pair<DWORD, Microsoft::WRL::ComPtr<IDispatch>>> sinks(m_sinks.begin(), m_sinks.end());
  for (auto& [cookie, sink] : sinks) {
    // A sink may unadvise another one while it handles the event.
    if (!m_sinks.count(cookie)) continue;
    sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                 nullptr);
  }
}

HRESULT CEventConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = DIID_DWebBrowserEvents2;
  return S_OK;
}

HRESULT CEventConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = m_container;
  if (!m_container) return E_UNEXPECTED;
  m_container->AddRef();
  return S_OK;
}

HRESULT CEventConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  *cookie = 0;
  Microsoft::WRL::ComPtr<IDispatch> dispatch;
  if (FAILED(
          sink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(dispatch.GetAddressOf()))) &&
      FAILED(sink->QueryInterface(__uuidof(IDispatch), reinterpret_cast<void**>(dispatch.GetAddressOf()))))
    return CONNECT_E_CANNOTCONNECT;
  *cookie = m_nextCookie++;
  m_sinks[*cookie] = dispatch;
  return S_OK;
}

HRESULT CEventConnectionPoint::Unadvise(DWORD cookie) {
  return m_sinks.erase(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

}  // namespace kx::control
