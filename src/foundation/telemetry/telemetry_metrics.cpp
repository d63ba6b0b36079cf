// The single service calls of the offered senders, on the process-wide object.
#include "foundation/telemetry/kx_telemetry.h"
#include "platform/bstr.h"

using kx::platform::CComBSTR;

BOOL CKXTelemetry::AddMetricString(long eventId, const wchar_t* name, const wchar_t* value) {
  if (!InitTelemetry()) return FALSE;
  const CComBSTR bstrName(name);
  const CComBSTR bstrValue(value);
  return SUCCEEDED(g_srvTelemetry.AddMetricStringValue(eventId, bstrName, bstrValue));
}

BOOL CKXTelemetry::AddMetricLong(long eventId, const wchar_t* name, long value) {
  if (!InitTelemetry()) return FALSE;
  const CComBSTR bstrName(name);
  return SUCCEEDED(g_srvTelemetry.AddMetricLongValue(eventId, bstrName, value));
}

BOOL CKXTelemetry::GetEventID(long& eventId, const wchar_t* text) {
  eventId = kNoTelemetryEventId;
  if (!InitTelemetry()) return FALSE;
  const CComBSTR bstrText(text);
  return SUCCEEDED(g_srvTelemetry.GetID(&eventId, bstrText)) && eventId != kNoTelemetryEventId;
}

BOOL CKXTelemetry::SendEvent(long eventId, long kind) {
  if (!InitTelemetry()) return FALSE;
  return SUCCEEDED(g_srvTelemetry.SendMetrics(eventId, kind));
}
