#include "foundation/telemetry/telemetry_wrapper.h"

#include "foundation/telemetry/empty_telemetry_sink.h"
#include "foundation/trace/trace.h"

CITelemetryWrapper::CITelemetryWrapper() noexcept {
  // The process-wide wrapper is made while the module's globals are initialised: nothing may
  // escape from here.
  try {
    KX_TRACE_DETAIL("US20484 CITelemetryWrapper::CITelemetryWrapper",
                    KX_NAMED("this", static_cast<const void*>(this)));
  } catch (...) {
    ::OutputDebugStringA("US20484 CITelemetryWrapper::CITelemetryWrapper: trace failed\n");
  }
}

CITelemetryWrapper::~CITelemetryWrapper() {
  KX_TRACE_DETAIL("US20484 CITelemetryWrapper::~CITelemetryWrapper",
                  KX_NAMED("this", static_cast<const void*>(this)));
}

void CITelemetryWrapper::OnCreated() {
  DWORD cookie = 0;
  Advise(CEmptyTelemetrySink::SubscriptionObject().Get(), &cookie);
}

HRESULT CITelemetryWrapper::GetID(long* eventId, BSTR text) noexcept {
  return GuardedCall("CITelemetryWrapper::GetID",
                     [&](ITelemetry* service) { return service->GetID(eventId, text); });
}

HRESULT CITelemetryWrapper::AddMetricStringValue(long eventId, BSTR name, BSTR value) noexcept {
  return GuardedCall("CITelemetryWrapper::AddMetricStringValue", [&](ITelemetry* service) {
    return service->AddMetricStringValue(eventId, name, value);
  });
}

HRESULT CITelemetryWrapper::AddMetricLongValue(long eventId, BSTR name, long value) noexcept {
  return GuardedCall("CITelemetryWrapper::AddMetricLongValue",
                     [&](ITelemetry* service) { return service->AddMetricLongValue(eventId, name, value); });
}

HRESULT CITelemetryWrapper::SendMetrics(long eventId, long kind) noexcept {
  return GuardedCall("CITelemetryWrapper::SendMetrics",
                     [&](ITelemetry* service) { return service->SendMetrics(eventId, kind); });
}
