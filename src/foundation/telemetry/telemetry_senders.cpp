// The whole-event senders that the module offers, on the process-wide service object.
#include <cwchar>

#include "foundation/telemetry/kx_telemetry.h"
#include "foundation/telemetry/telemetry_event.h"
#include "foundation/trace/trace.h"

using kx::telemetry::TelemetryMetric;
using kx::telemetry::TextOf;

namespace {

// A message box with an error, question or warning icon.
constexpr UINT kReportedIconBits = 0x30;

bool IsGiven(const wchar_t* text) { return text && *text; }

void SendOnProcessObject(const std::vector<TelemetryMetric>& metrics, long kind) {
  if (!CKXTelemetry::InitTelemetry()) return;
  kx::telemetry::SendWholeEvent(CKXTelemetry::g_srvTelemetry, metrics, kind);
}

}  // namespace

void CKXTelemetry::SendAction(const wchar_t* actionFrom, const wchar_t* featureName) {
  try {
    SendOnProcessObject({{L"actionFrom", TextOf(actionFrom)}, {L"featureName", TextOf(featureName)}},
                        kTelemetryKindAction);
  } catch (...) {
    KX_TRACE_ERROR("CKXTelemetry::SendAction Exception:");
  }
}

void CKXTelemetry::SendActionWithProperties(const wchar_t* actionFrom, const wchar_t* featureName,
                                            const std::map<std::wstring, std::wstring>& properties) {
  try {
    std::vector<TelemetryMetric> metrics{{L"actionFrom", TextOf(actionFrom)},
                                         {L"featureName", TextOf(featureName)}};
    for (const auto& [name, value] : properties) metrics.push_back({name.c_str(), value});
    SendOnProcessObject(metrics, kTelemetryKindActionWithProperties);
  } catch (...) {
    KX_TRACE_ERROR("CKXTelemetry::SendActionWithProperties Exception:");
  }
}

void CKXTelemetry::SendErrorEvent(long kind, const wchar_t* message, const wchar_t* errorId,
                                  const wchar_t* moreInfo, bool success) {
  try {
    std::vector<TelemetryMetric> metrics;
    if (IsGiven(message)) metrics.push_back({L"errorMessage", message});
    if (IsGiven(errorId)) metrics.push_back({L"errorID", errorId});
    if (IsGiven(moreInfo)) metrics.push_back({L"errorMoreInfo", moreInfo});
    metrics.push_back({L"actionResult", success ? L"Success" : L"Fail"});
    SendOnProcessObject(metrics, kind);
  } catch (...) {
    KX_TRACE_ERROR("CKXTelemetry::SendErrorEvent Exception:");
  }
}

void CKXTelemetry::SendScheduleEvent(
    const wchar_t* actionFrom, const wchar_t* featureName, const wchar_t* confID, const wchar_t* serviceType,
    const wchar_t* scheduleType, const wchar_t* audioType, const wchar_t* meetingProperty, long SOBO,
    long defaultSetting, long defaultSettingDataFail, const wchar_t* result, const wchar_t* costTime,
    const wchar_t* correlationID, const wchar_t* trackingID, const wchar_t* iCalUId,
    const wchar_t* meetingUUID, const wchar_t* recurrenceRule, const wchar_t* eventStartTime,
    const wchar_t* eventEndTime, const wchar_t* scheduledType, const wchar_t* interOps) {
  try {
    SendOnProcessObject({{L"actionFrom", TextOf(actionFrom)},
                         {L"featureName", TextOf(featureName)},
                         {L"confID", TextOf(confID)},
                         {L"serviceType", TextOf(serviceType)},
                         {L"scheduleType", TextOf(scheduleType)},
                         {L"audioType", TextOf(audioType)},
                         {L"meetingProperty", TextOf(meetingProperty)},
                         {L"SOBO", SOBO},
                         {L"defaultSetting", defaultSetting},
                         {L"defaultSettingDataFail", defaultSettingDataFail},
                         {L"result", TextOf(result)},
                         {L"costTime", TextOf(costTime)},
                         {L"correlationID", TextOf(correlationID)},
                         {L"trackingID", TextOf(trackingID)},
                         {L"scheduledTool", std::wstring(L"WinKX")},
                         {L"iCalUId", TextOf(iCalUId)},
                         {L"meetingUUID", TextOf(meetingUUID)},
                         {L"recurrenceType", TextOf(meetingProperty)},
                         {L"recurrenceRule", TextOf(recurrenceRule)},
                         {L"calendarType", std::wstring(L"Microsoft")},
                         {L"eventStartTime", TextOf(eventStartTime)},
                         {L"eventEndTime", TextOf(eventEndTime)},
                         {L"scheduledType", TextOf(scheduledType)},
                         {L"interOps", TextOf(interOps)}},
                        kTelemetryKindErrorOrSchedule);
  } catch (...) {
    KX_TRACE_ERROR("CKXTelemetry::SendScheduleEvent Exception:");
  }
}

int CKXTelemetry::OnPopupMessageBox(HWND, const wchar_t* text, const wchar_t*, UINT flags, int errorNumber) {
  if (flags & kReportedIconBits) {
    wchar_t errorId[16] = {};
    if (errorNumber != 0) std::swprintf(errorId, std::size(errorId), L"%d", errorNumber);
    SendErrorEvent(kTelemetryKindErrorOrSchedule, text, errorNumber != 0 ? errorId : nullptr, nullptr, false);
  }
  KX_TRACE_DETAIL("Popup MessageBox: ", KX_VAR(text));
  return 0;
}
