#include "telemetry_object.h"

#include <atomic>

#include "record_file.h"
#include "server_lifetime.h"
#include "test_hooks.h"
#include "type_info.h"

namespace kx::telemetry_server {
namespace {

std::atomic<long> g_nextSerial{1};
// Event ids of this process; a usable id is never -1.
std::atomic<long> g_nextEventId{1};

std::wstring TextOf(BSTR text) { return text ? std::wstring(text, ::SysStringLen(text)) : std::wstring(); }

}  // namespace

CTelemetry::CTelemetry() : m_serial(g_nextSerial++) {
  ObjectCreated();
  AppendRecord(L"Create", m_serial, L"", L"");
}

CTelemetry::~CTelemetry() {
  m_events.Clear();
  AppendRecord(L"Release", m_serial, L"", L"");
  ObjectDestroyed();
}

void* CTelemetry::QueryMore(REFIID iid) {
  if (iid == IID_IDispatch) return static_cast<ITelemetry*>(this);
  return nullptr;
}

STDMETHODIMP CTelemetry::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = TelemetryTypeInfo() ? 1 : 0;
  return S_OK;
}

STDMETHODIMP CTelemetry::GetTypeInfo(UINT index, LCID, ITypeInfo** typeInfo) {
  if (!typeInfo) return E_POINTER;
  *typeInfo = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  ITypeInfo* info = TelemetryTypeInfo();
  if (!info) return E_NOTIMPL;
  info->AddRef();
  *typeInfo = info;
  return S_OK;
}

STDMETHODIMP CTelemetry::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  ITypeInfo* info = TelemetryTypeInfo();
  if (!info) return E_NOTIMPL;
  return ::DispGetIDsOfNames(info, names, count, ids);
}

STDMETHODIMP CTelemetry::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* exception, UINT* argError) {
  ITypeInfo* info = TelemetryTypeInfo();
  if (!info) return E_NOTIMPL;
  return ::DispInvoke(static_cast<ITelemetry*>(this), info, id, flags, params, result, exception, argError);
}

STDMETHODIMP CTelemetry::GetID(long* eventId, BSTR text) {
  const CCallScope call;
  if (!eventId) return E_POINTER;
  *eventId = g_nextEventId++;
  AppendRecord(L"GetID", *eventId, L"", TextOf(text));
  return S_OK;
}

STDMETHODIMP CTelemetry::AddMetricStringValue(long eventId, BSTR name, BSTR value) {
  const CCallScope call;
  AppendRecord(L"AddMetricStringValue", eventId, TextOf(name), TextOf(value));
  return RunTestHook(*this, TextOf(name), TextOf(value));
}

STDMETHODIMP CTelemetry::AddMetricLongValue(long eventId, BSTR name, long value) {
  const CCallScope call;
  AppendRecord(L"AddMetricLongValue", eventId, TextOf(name), std::to_wstring(value));
  return S_OK;
}

STDMETHODIMP CTelemetry::SendMetrics(long eventId, long kind) {
  const CCallScope call;
  AppendRecord(L"SendMetrics", eventId, L"", std::to_wstring(kind));
  return S_OK;
}

STDMETHODIMP CTelemetry::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CTelemetry::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (iid != kDiidTelemetryEvents) return CONNECT_E_NOCONNECTION;
  m_events.AddRef();
  *point = &m_events;
  return S_OK;
}

}  // namespace kx::telemetry_server
