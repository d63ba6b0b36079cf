#include "foundation/telemetry/telemetry_event.h"

#include "platform/bstr.h"

namespace kx::telemetry {

using kx::platform::CComBSTR;

long NewEventId(CITelemetryWrapper& service) noexcept {
  long eventId = kNoTelemetryEventId;
  // A failed call through the marshaller zeroes the id, which is no event of the service.
  if (FAILED(service.GetID(&eventId, nullptr))) return kNoTelemetryEventId;
  return eventId;
}

void AddMetricsAndSend(CITelemetryWrapper& service, long eventId, const std::vector<TelemetryMetric>& metrics,
                       long kind) {
  for (const TelemetryMetric& metric : metrics) {
    const CComBSTR name(metric.name);
    if (const auto* text = std::get_if<std::wstring>(&metric.value)) {
      const CComBSTR value(text->c_str(), static_cast<UINT>(text->size()));
      service.AddMetricStringValue(eventId, name, value);
    } else {
      service.AddMetricLongValue(eventId, name, std::get<long>(metric.value));
    }
  }
  service.SendMetrics(eventId, kind);
}

void SendWholeEvent(CITelemetryWrapper& service, const std::vector<TelemetryMetric>& metrics, long kind) {
  const long eventId = NewEventId(service);
  if (eventId == kNoTelemetryEventId) return;
  AddMetricsAndSend(service, eventId, metrics, kind);
}

}  // namespace kx::telemetry
