// The offered senders on the process-wide service object, and the update monitor that ends it.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/telemetry/kx_telemetry.h"
#include "foundation/telemetry/telemetry_server.h"
#include "platform/com_init.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"
#include "support/pump/message_pump.h"

namespace {

using kx::platform::CComInit;
using kx::test::CTelemetryServer;
using kx::test::PumpUntil;
using kx::test::TelemetryEvent;
using Metrics = std::vector<std::pair<std::wstring, std::wstring>>;
using Names = std::vector<std::wstring>;

class TelemetryFrontEnd : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_com.Succeeded());
    ASSERT_TRUE(m_server.Ready()) << "kxSrv.exe could not be registered";
  }
  // The process-wide object belongs to this thread's apartment, which ends with the test.
  void TearDown() override { CKXTelemetry::UninitTelemetry(); }

  TelemetryEvent OnlySentEvent() const {
    const std::vector<TelemetryEvent> events = m_server.SentEvents();
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? TelemetryEvent{} : events.front();
  }

  CComInit m_com;
  CTelemetryServer m_server;
};

TEST_F(TelemetryFrontEnd, SingleCallsReachTheServiceThroughTheProcessObject) {
  long id = kNoTelemetryEventId;
  ASSERT_TRUE(CKXTelemetry::GetEventID(id, L"ignored"));
  EXPECT_NE(id, kNoTelemetryEventId);
  EXPECT_TRUE(CKXTelemetry::AddMetricString(id, L"s", L"v"));
  EXPECT_TRUE(CKXTelemetry::AddMetricLong(id, L"n", 2147483647));
  EXPECT_TRUE(CKXTelemetry::SendEvent(id, 9));
  const TelemetryEvent event = OnlySentEvent();
  EXPECT_EQ(event.id, id);
  EXPECT_EQ(event.kind, 9);
  EXPECT_EQ(event.metrics, (Metrics{{L"s", L"v"}, {L"n", L"2147483647"}}));
  // One object served all four calls.
  EXPECT_EQ(m_server.Count(L"Create"), 1u);
}

TEST_F(TelemetryFrontEnd, ActionsCarryTheirMetricsInOrder) {
  CKXTelemetry::SendAction(L"Outlook", L"SignIn");
  CKXTelemetry::SendActionWithProperties(L"Word", L"Schedule", {{L"zeta", L"26"}, {L"alpha", L"1"}});
  const std::vector<TelemetryEvent> events = m_server.SentEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, kTelemetryKindAction);
  EXPECT_EQ(events[0].metrics, (Metrics{{L"actionFrom", L"Outlook"}, {L"featureName", L"SignIn"}}));
  EXPECT_EQ(events[1].kind, kTelemetryKindActionWithProperties);
  EXPECT_EQ(
      events[1].metrics,
      (Metrics{{L"actionFrom", L"Word"}, {L"featureName", L"Schedule"}, {L"alpha", L"1"}, {L"zeta", L"26"}}));
}

TEST_F(TelemetryFrontEnd, ErrorEventsCarryOnlyTheGivenTexts) {
  struct Case {
    const wchar_t* message;
    const wchar_t* errorId;
    const wchar_t* moreInfo;
    bool success;
    Metrics expected;
  };
  const Case cases[] = {
      {L"m",
       L"7",
       L"more",
       false,
       {{L"errorMessage", L"m"},
        {L"errorID", L"7"},
        {L"errorMoreInfo", L"more"},
        {L"actionResult", L"Fail"}}},
      {nullptr, L"", nullptr, true, {{L"actionResult", L"Success"}}},
      {L"", L"12", nullptr, true, {{L"errorID", L"12"}, {L"actionResult", L"Success"}}},
  };
  for (const Case& c : cases) CKXTelemetry::SendErrorEvent(5, c.message, c.errorId, c.moreInfo, c.success);
  const std::vector<TelemetryEvent> events = m_server.SentEvents();
  ASSERT_EQ(events.size(), std::size(cases));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, 5) << i;
    EXPECT_EQ(events[i].metrics, cases[i].expected) << i;
  }
}

TEST_F(TelemetryFrontEnd, MessageBoxesWithAWarningIconAreReportedAsErrors) {
  struct Case {
    UINT flags;
    int errorNumber;
    bool reported;
  };
  const Case cases[] = {
      {MB_OK, 0, false},
      {MB_ICONINFORMATION, 3, false},
      {MB_ICONERROR | MB_YESNO, 0, true},
      {MB_ICONQUESTION, 1234, true},
      {MB_ICONWARNING, -5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        CKXTelemetry::OnPopupMessageBox(nullptr, L"Could not sign in", L"caption", c.flags, c.errorNumber),
        0);
  }
  const std::vector<TelemetryEvent> events = m_server.SentEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].metrics,
            (Metrics{{L"errorMessage", L"Could not sign in"}, {L"actionResult", L"Fail"}}));
  EXPECT_EQ(
      events[1].metrics,
      (Metrics{{L"errorMessage", L"Could not sign in"}, {L"errorID", L"1234"}, {L"actionResult", L"Fail"}}));
  EXPECT_EQ(*events[2].Find(L"errorID"), L"-5");
  for (const TelemetryEvent& event : events) EXPECT_EQ(event.kind, kTelemetryKindErrorOrSchedule);
}

TEST_F(TelemetryFrontEnd, AScheduleEventCarriesItsTwentyFourMetrics) {
  CKXTelemetry::SendScheduleEvent(L"Outlook", L"Schedule", L"conf-1", L"MTG", L"single", L"VOIP", L"weekly",
                                  1, 0, -1, L"ok", L"120", L"corr", L"track", L"ical", L"uuid",
                                  L"FREQ=WEEKLY", L"2024-01-01T10:00", L"2024-01-01T11:00", L"new", L"none");
  const TelemetryEvent event = OnlySentEvent();
  EXPECT_EQ(event.kind, kTelemetryKindErrorOrSchedule);
  EXPECT_EQ(event.metrics, (Metrics{{L"actionFrom", L"Outlook"},
                                    {L"featureName", L"Schedule"},
                                    {L"confID", L"conf-1"},
                                    {L"serviceType", L"MTG"},
                                    {L"scheduleType", L"single"},
                                    {L"audioType", L"VOIP"},
                                    {L"meetingProperty", L"weekly"},
                                    {L"SOBO", L"1"},
                                    {L"defaultSetting", L"0"},
                                    {L"defaultSettingDataFail", L"-1"},
                                    {L"result", L"ok"},
                                    {L"costTime", L"120"},
                                    {L"correlationID", L"corr"},
                                    {L"trackingID", L"track"},
                                    {L"scheduledTool", L"WinKX"},
                                    {L"iCalUId", L"ical"},
                                    {L"meetingUUID", L"uuid"},
                                    {L"recurrenceType", L"weekly"},
                                    {L"recurrenceRule", L"FREQ=WEEKLY"},
                                    {L"calendarType", L"Microsoft"},
                                    {L"eventStartTime", L"2024-01-01T10:00"},
                                    {L"eventEndTime", L"2024-01-01T11:00"},
                                    {L"scheduledType", L"new"},
                                    {L"interOps", L"none"}}));
}

TEST_F(TelemetryFrontEnd, AnEventWhoseIdFailedIsNotSent) {
  ASSERT_TRUE(CKXTelemetry::InitTelemetry());
  // The service goes away for good while the process object still holds its proxy.
  ASSERT_TRUE(CTelemetryServer::Unregister());
  kx::test::CTraceFile trace;
  CKXTelemetry::SendAction(L"Outlook", L"SignIn");
  const std::string text = trace.Text();
  size_t creations = 0;
  for (size_t at = text.find("CreateInstance fail"); at != std::string::npos;
       at = text.find("CreateInstance fail", at + 1)) {
    ++creations;
  }
  // Only GetID tried: no metric was added to the id that the failed call left behind.
  EXPECT_EQ(creations, 1u) << text;
  EXPECT_TRUE(trace.Contains("CITelemetryWrapper::GetID"));
  EXPECT_FALSE(trace.Contains("CITelemetryWrapper::AddMetricStringValue"));
}

TEST_F(TelemetryFrontEnd, TheUpdateEventEndsTheProcessObject) {
  ASSERT_TRUE(CKXTelemetry::InitTelemetry());
  ASSERT_TRUE(CKXTelemetry::g_srvTelemetry.HasObject());
  EXPECT_TRUE(CKXTelemetry::InitTelemetry()) << "a second call keeps the object";
  EXPECT_EQ(m_server.Count(L"Create"), 1u);
  ASSERT_NE(CKXTelemetry::s_updateMonitor.GetTimerWindow(), nullptr);

  kx::platform::CHandle update(::CreateEventW(nullptr, TRUE, FALSE, CKXTelemetry::kUpdateEventName));
  ASSERT_TRUE(update);
  const bool ended = PumpUntil([] { return !CKXTelemetry::g_srvTelemetry.HasObject(); }, 10000);
  update.Reset();
  ASSERT_TRUE(ended) << "the monitor did not see the update event";
  EXPECT_EQ(m_server.Count(L"Unadvise"), 1u);
  EXPECT_EQ(m_server.Count(L"Release"), 1u);

  // Telemetry can start again afterwards.
  EXPECT_TRUE(CKXTelemetry::InitTelemetry());
  EXPECT_EQ(m_server.Count(L"Create"), 2u);
}

}  // namespace
