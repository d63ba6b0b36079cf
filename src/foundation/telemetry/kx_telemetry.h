// CKXTelemetry: the module's senders of telemetry events to the suite's telemetry service.
//
// What a caller may rely on:
// - No sender throws, crashes or waits for a missing service: when the service is not registered
//   or cannot start, nothing is sent and the BOOL results are FALSE.
// - SendSystemActionWithValue uses a service object of its own for each call and may run on any
//   thread that has initialised COM; it is the sender of the network-call records.
// - Every other sender goes through InitTelemetry and the process-wide g_srvTelemetry. Those, and
//   UninitTelemetry, belong to the thread that called InitTelemetry first: the update monitor's
//   timer window is made there, and its ticks run there.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "foundation/telemetry/telemetry_wrapper.h"
#include "foundation/window/my_timer.h"

class CKXTelemetry {
 public:
  CKXTelemetry() = delete;

  // Sends one event of kind 1 with the metrics "actionFrom", "featureName" and "featureValue"
  // (in this order) through a service object made for this call only.
  static void SendSystemActionWithValue(const wchar_t* actionFrom, const wchar_t* featureName,
                                        const wchar_t* featureValue);

  // TRUE when g_srvTelemetry holds an object, creating it when it has none; the first success
  // starts the update monitor's timer (every 50 ms) on this thread.
  static BOOL InitTelemetry();
  // Stops the update monitor, cancels g_srvTelemetry's subscriptions and releases its object.
  static void UninitTelemetry();

  // The single service calls on g_srvTelemetry. FALSE when there is no object or the call failed.
  static BOOL AddMetricString(long eventId, const wchar_t* name, const wchar_t* value);
  static BOOL AddMetricLong(long eventId, const wchar_t* name, long value);
  static BOOL GetEventID(long& eventId, const wchar_t* text);
  static BOOL SendEvent(long eventId, long kind);

  // Whole events on g_srvTelemetry; nothing is sent without an object or an event id.
  static void SendAction(const wchar_t* actionFrom, const wchar_t* featureName);
  // "actionFrom", "featureName", then every entry of properties in key order; kind 4.
  static void SendActionWithProperties(const wchar_t* actionFrom, const wchar_t* featureName,
                                       const std::map<std::wstring, std::wstring>& properties);
  // "errorMessage", "errorID", "errorMoreInfo" (each only when given: not NULL and not empty), then
  // "actionResult" = "Success" or "Fail"; the given kind.
  static void SendErrorEvent(long kind, const wchar_t* message, const wchar_t* errorId,
                             const wchar_t* moreInfo, bool success);
  // One scheduling event of kind 2; the arguments in the order of their metrics. "scheduledTool"
  // and "calendarType" are fixed, and "recurrenceType" repeats meetingProperty.
  static void SendScheduleEvent(const wchar_t* actionFrom, const wchar_t* featureName, const wchar_t* confID,
                                const wchar_t* serviceType, const wchar_t* scheduleType,
                                const wchar_t* audioType, const wchar_t* meetingProperty, long SOBO,
                                long defaultSetting, long defaultSettingDataFail, const wchar_t* result,
                                const wchar_t* costTime, const wchar_t* correlationID,
                                const wchar_t* trackingID, const wchar_t* iCalUId, const wchar_t* meetingUUID,
                                const wchar_t* recurrenceRule, const wchar_t* eventStartTime,
                                const wchar_t* eventEndTime, const wchar_t* scheduledType,
                                const wchar_t* interOps);
  // Reports a message box about to be shown: an error event of kind 2 when its icon is an error,
  // question or warning (a bit of 0x30), with the error number as id when it is not 0. Always 0.
  static int OnPopupMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags,
                               int errorNumber);

  // Ends the process-wide telemetry when the suite's update signals it (the named event exists).
  class CUpdateMonitor : public CMyTimer<CUpdateMonitor> {
   public:
    CUpdateMonitor() noexcept : CMyTimer<CUpdateMonitor>(this) {}
    void OnTimer(UINT message, WPARAM timerId, LPARAM param, BOOL& handled) override;
  };

  static constexpr UINT kUpdateMonitorTimerId = 1024;
  static constexpr UINT kUpdateMonitorPeriodMs = 50;
  // The event whose existence tells that the suite is being updated.
  static constexpr const wchar_t* kUpdateEventName = L"{754098D1-4A07-4D5C-AB6E-0D1A98225C76}";

  static CITelemetryWrapper g_srvTelemetry;
  static CUpdateMonitor s_updateMonitor;
};
