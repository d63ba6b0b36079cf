// The record's way to the suite's telemetry service.
#include "foundation/telemetry/kx_telemetry.h"
#include "foundation/telemetry/telemetry_helper.h"
#include "network/http/net_telemetry.h"

void CNetTelemetry::SendToService(const CStringEx& strJson) {
  const std::wstring actionFrom = CKXTelemetryHelper::getCurrentApp();
  CKXTelemetry::SendSystemActionWithValue(actionFrom.c_str(), L"NetCall", strJson.GetString());
}
