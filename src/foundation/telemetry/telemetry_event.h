// One whole event: a new id, its metrics in order, then the send.
#pragma once

#include <windows.h>

#include <string>
#include <variant>
#include <vector>

#include "foundation/telemetry/telemetry_wrapper.h"

namespace kx::telemetry {

struct TelemetryMetric {
  const wchar_t* name;
  std::variant<std::wstring, long> value;
};

// A NULL text as an empty one.
inline std::wstring TextOf(const wchar_t* text) { return text ? text : L""; }

// A new event id from the service (GetID with a NULL text); kNoTelemetryEventId when none or
// when the call failed.
long NewEventId(CITelemetryWrapper& service) noexcept;
// Adds every metric in order, then sends the event with the given kind.
void AddMetricsAndSend(CITelemetryWrapper& service, long eventId, const std::vector<TelemetryMetric>& metrics,
                       long kind);
// NewEventId, then AddMetricsAndSend when there is an id.
void SendWholeEvent(CITelemetryWrapper& service, const std::vector<TelemetryMetric>& metrics, long kind);

}  // namespace kx::telemetry
