#include "foundation/telemetry/empty_telemetry_sink.h"

#include "foundation/telemetry/telemetry_service.h"

CEmptyTelemetrySink& CEmptyTelemetrySink::Instance() noexcept {
  static CEmptyTelemetrySink s_sink;
  return s_sink;
}

STDMETHODIMP CEmptyTelemetrySink::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(_ITelemetryEvents)) {
    *ppv = static_cast<IDispatch*>(this);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CEmptyTelemetrySink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP CEmptyTelemetrySink::GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo) {
  if (typeInfo) *typeInfo = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CEmptyTelemetrySink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

STDMETHODIMP CEmptyTelemetrySink::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                         UINT*) {
  if (result) ::VariantInit(result);
  return S_OK;
}
