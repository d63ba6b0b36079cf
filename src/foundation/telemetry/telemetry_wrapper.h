// CITelemetryWrapper: the module's client of the telemetry service's ITelemetry object. Each
// creation subscribes the shared empty sink, and each of the four calls goes through the guarded
// call of CComWrapBase (two attempts, the object re-created after a failure, re-entry refused).
//
// Thread: as CComWrapBase, one thread with COM initialised.
#pragma once

#include <windows.h>

#include "foundation/telemetry/com_wrap_base.h"
#include "foundation/telemetry/telemetry_service.h"

class CITelemetryWrapper : public CComWrapBase<ITelemetry, Telemetry, _ITelemetryEvents> {
 public:
  CITelemetryWrapper() noexcept;
  ~CITelemetryWrapper() override;

  HRESULT GetID(long* eventId, BSTR text) noexcept;
  HRESULT AddMetricStringValue(long eventId, BSTR name, BSTR value) noexcept;
  HRESULT AddMetricLongValue(long eventId, BSTR name, long value) noexcept;
  HRESULT SendMetrics(long eventId, long kind) noexcept;

 protected:
  // Subscribes the shared CEmptyTelemetrySink.
  void OnCreated() override;
};
