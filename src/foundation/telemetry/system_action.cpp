// The sender of the network-call records: a service object of its own for each call, so that no
// object is shared between the request workers that call it.
#include "foundation/telemetry/kx_telemetry.h"
#include "foundation/telemetry/telemetry_event.h"
#include "foundation/trace/trace.h"

using kx::telemetry::TextOf;

void CKXTelemetry::SendSystemActionWithValue(const wchar_t* actionFrom, const wchar_t* featureName,
                                             const wchar_t* featureValue) {
  try {
    CITelemetryWrapper srvTelemetry;
    srvTelemetry.CreateInstance();
    if (!srvTelemetry.HasObject()) return;
    const long id = kx::telemetry::NewEventId(srvTelemetry);
    KX_TRACE_DETAIL("CKXTelemetry::SendSystemActionWithValue",
                    KX_NAMED("srvTelemetry", static_cast<const void*>(srvTelemetry.GetInterface())),
                    KX_VAR(id));
    if (id == kNoTelemetryEventId) return;
    kx::telemetry::AddMetricsAndSend(srvTelemetry, id,
                                     {{L"actionFrom", TextOf(actionFrom)},
                                      {L"featureName", TextOf(featureName)},
                                      {L"featureValue", TextOf(featureValue)}},
                                     kTelemetryKindAction);
  } catch (...) {
    KX_TRACE_ERROR("CKXTelemetry::SendSystemActionWithValue Exception:");
  }
}
