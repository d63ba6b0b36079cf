// The service's Telemetry object: ITelemetry (dual) and one connection point for the event
// interface. It lives in the server's multithreaded apartment, so every method may run on any
// RPC thread at the same time as others.
#pragma once

#include <windows.h>

#include <ocidl.h>
#include <olectl.h>
#include <wrl/client.h>

#include <map>
#include <mutex>
#include <string>

#include "com/com_object.h"
#include "service_declarations.h"

namespace kx::telemetry_server {

class CTelemetry;

// The connection point of the event interface, part of its CTelemetry: it shares the object's
// reference count.
class CEventConnectionPoint final : public IConnectionPoint {
 public:
  explicit CEventConnectionPoint(CTelemetry& owner) : m_owner(owner) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
  // Keeps the sink's event interface, as a sink of an automation server is called through it.
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

  // Calls the event on every sink; the last sink's HRESULT, S_FALSE without sinks.
  HRESULT Fire(DISPID id);
  // Drops every sink (the object is going away).
  void Clear();

 private:
  CTelemetry& m_owner;
  std::mutex m_lock;
  std::map<DWORD, Microsoft::WRL::ComPtr<IDispatch>> m_sinks;
  DWORD m_nextCookie = 1;
};

class CTelemetry final : public kx::com::CComObject<CTelemetry, ITelemetry, IConnectionPointContainer> {
 public:
  CTelemetry();
  ~CTelemetry() override;

  void* QueryMore(REFIID iid);

  // IDispatch, through the type information of the server's own type library.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** typeInfo) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override;

  // ITelemetry: each call is recorded; a string metric may be one of the test hooks
  // (test_hooks.h).
  STDMETHODIMP GetID(long* eventId, BSTR text) override;
  STDMETHODIMP AddMetricStringValue(long eventId, BSTR name, BSTR value) override;
  STDMETHODIMP AddMetricLongValue(long eventId, BSTR name, long value) override;
  STDMETHODIMP SendMetrics(long eventId, long kind) override;

  // IConnectionPointContainer: the one connection point of the event interface.
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  CEventConnectionPoint& Events() { return m_events; }

 private:
  long m_serial;
  CEventConnectionPoint m_events{*this};
};

}  // namespace kx::telemetry_server
