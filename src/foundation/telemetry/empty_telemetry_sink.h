// CEmptyTelemetrySink: the sink that the module subscribes to the telemetry service's events. It
// answers the event interface and ignores every event.
//
// One instance exists for the process, made on first use; reference counting does not end it, so
// a stub that the service still holds never reaches a freed object. Any thread, any apartment.
//
// The service is handed the sink as it lives in the process's multithreaded apartment
// (SubscriptionObject): its events and reference calls then run on the apartment's own threads
// and never wait for a request worker's single-threaded apartment, which may be blocked in a
// network call or already gone, and no worker apartment has to serve calls of its own.
#pragma once

#include <windows.h>

#include <oaidl.h>
#include <wrl/client.h>

class CEmptyTelemetrySink final : public IDispatch {
 public:
  static CEmptyTelemetrySink& Instance() noexcept;
  // What to subscribe from the calling thread: a proxy of the sink in the multithreaded
  // apartment, or the sink itself when that apartment cannot be had (or is the caller's own).
  static Microsoft::WRL::ComPtr<IUnknown> SubscriptionObject() noexcept;

  // IUnknown: IUnknown, IDispatch and the service's event interface.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // IDispatch: no type information; every event yields S_OK and does nothing.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** typeInfo) override;
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override;

 private:
  CEmptyTelemetrySink() = default;
};
