// Without the service registered: no crash, no wait, nothing sent; the wrapper gives
// REGDB_E_CLASSNOTREG and E_FAIL, the senders FALSE and the event id kNoTelemetryEventId.
#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/telemetry/kx_telemetry.h"
#include "foundation/telemetry/telemetry_server.h"
#include "platform/bstr.h"
#include "platform/com_init.h"
#include "support/fixtures.h"

namespace {

using kx::platform::CComBSTR;
using kx::platform::CComInit;
using kx::test::CTelemetryServer;
using kx::test::CTraceFile;

class TelemetryWithoutService : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_com.Succeeded());
    // A server still running would serve its class without any registration.
    ASSERT_TRUE(CTelemetryServer::Unregister());
  }
  void TearDown() override {
    CKXTelemetry::UninitTelemetry();
    CTelemetryServer::Register();
  }

  CComInit m_com;
};

TEST_F(TelemetryWithoutService, TheWrapperReportsTheCreationFailure) {
  CTraceFile trace;
  CITelemetryWrapper wrapper;
  EXPECT_EQ(wrapper.CreateInstance(), REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(wrapper.HasObject());
  EXPECT_TRUE(trace.Contains("CreateInstance fail"));

  // A call tries to create the object, finds none, and gives E_FAIL without calling anything.
  long id = kNoTelemetryEventId;
  EXPECT_EQ(wrapper.GetID(&id, nullptr), E_FAIL);
  EXPECT_EQ(id, kNoTelemetryEventId);
  EXPECT_EQ(wrapper.SendMetrics(1, kTelemetryKindAction), E_FAIL);
  EXPECT_FALSE(trace.Contains("Exception"));
}

TEST_F(TelemetryWithoutService, SendSystemActionWithValueTracesOnlyTheCreationFailure) {
  CTraceFile trace;
  const ULONGLONG start = ::GetTickCount64();
  CKXTelemetry::SendSystemActionWithValue(L"app", L"NetCall", L"{}");
  EXPECT_LT(::GetTickCount64() - start, 10000u) << "the send waited for a service that does not exist";
  EXPECT_TRUE(trace.Contains("CreateInstance fail"));
  EXPECT_FALSE(trace.Contains("CKXTelemetry::SendSystemActionWithValue"));
  EXPECT_FALSE(trace.Contains("Exception"));
  EXPECT_FALSE(trace.Contains("ReCreateInstance"));
}

TEST_F(TelemetryWithoutService, TheOfferedSendersGiveFalseAndSendNothing) {
  EXPECT_FALSE(CKXTelemetry::InitTelemetry());
  EXPECT_FALSE(CKXTelemetry::g_srvTelemetry.HasObject());
  long id = 7;
  EXPECT_FALSE(CKXTelemetry::GetEventID(id, L"x"));
  EXPECT_EQ(id, kNoTelemetryEventId);
  EXPECT_FALSE(CKXTelemetry::AddMetricString(1, L"a", L"b"));
  EXPECT_FALSE(CKXTelemetry::AddMetricLong(1, L"a", 2));
  EXPECT_FALSE(CKXTelemetry::SendEvent(1, kTelemetryKindAction));
  CKXTelemetry::SendAction(L"app", L"feature");
  CKXTelemetry::SendErrorEvent(kTelemetryKindErrorOrSchedule, L"message", nullptr, nullptr, false);
  EXPECT_EQ(CKXTelemetry::OnPopupMessageBox(nullptr, L"text", L"caption", MB_ICONERROR, 5), 0);
  EXPECT_FALSE(CKXTelemetry::g_srvTelemetry.HasObject());
}

}  // namespace
