// The control's connection point for its navigation events (DWebBrowserEvents2): sinks advise
// with an IDispatch and receive each event as Invoke with the event's dispatch id. UI thread only.
#pragma once

#include <ocidl.h>

#include <map>

#include "com/com_object.h"

namespace kx::control {

class CEventConnectionPoint final : public com::CComObject<CEventConnectionPoint, IConnectionPoint> {
 public:
  explicit CEventConnectionPoint(IConnectionPointContainer* container) : m_container(container) {}

  // The control is gone: the point no longer names a container and drops its sinks.
  void Detach();
  // Calls every sink that is advised now, in the order they advised.
  void Fire(DISPID event, DISPPARAMS& parameters);

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override { return E_NOTIMPL; }

 private:
  IConnectionPointContainer* m_container;  // not held: the control owns this point
  std::map<DWORD, Microsoft::WRL::ComPtr<IDispatch>> m_sinks;
  DWORD m_nextCookie = 1;
};

}  // namespace kx::control
