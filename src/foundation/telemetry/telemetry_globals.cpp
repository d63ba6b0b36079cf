// The process-wide service object of the offered senders, and the update monitor that ends it.
#include "foundation/telemetry/kx_telemetry.h"
#include "foundation/trace/trace.h"
#include "platform/unique_resource.h"

CITelemetryWrapper CKXTelemetry::g_srvTelemetry;
CKXTelemetry::CUpdateMonitor CKXTelemetry::s_updateMonitor;

BOOL CKXTelemetry::InitTelemetry() {
  if (g_srvTelemetry.HasObject()) return TRUE;
  g_srvTelemetry.CreateInstance();
  KX_TRACE_DETAIL("CKXTelemetry::InitTelemetry: CreateInstance",
                  KX_NAMED("g_srvTelemetry", static_cast<const void*>(g_srvTelemetry.GetInterface())));
  if (!g_srvTelemetry.HasObject()) return FALSE;
  s_updateMonitor.SetTimer(kUpdateMonitorTimerId, kUpdateMonitorPeriodMs);
  return TRUE;
}

void CKXTelemetry::UninitTelemetry() {
  if (!g_srvTelemetry.HasObject()) return;
  KX_TRACE_DETAIL("CKXTelemetry::UninitTelemetry: g_srvTelemetry.Release()",
                  KX_NAMED("g_srvTelemetry", static_cast<const void*>(g_srvTelemetry.GetInterface())));
  if (const HWND window = s_updateMonitor.GetTimerWindow(); window && ::IsWindow(window)) {
    ::KillTimer(window, kUpdateMonitorTimerId);
  }
  g_srvTelemetry.UnadviseAll();
  g_srvTelemetry.Release();
}

void CKXTelemetry::CUpdateMonitor::OnTimer(UINT, WPARAM timerId, LPARAM, BOOL&) {
  if (timerId != kUpdateMonitorTimerId) return;
  const kx::platform::UniqueResource<kx::platform::KernelHandleTraits> updateEvent(
      ::OpenEventW(READ_CONTROL, FALSE, kUpdateEventName));
  if (!updateEvent) return;
  CKXTelemetry::UninitTelemetry();
}
