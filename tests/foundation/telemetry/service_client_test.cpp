// The service wrapper against the testbed's service in its own process: what arrives, the
// subscription, re-entry, and recovery after failed calls and a killed server.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "foundation/telemetry/kx_telemetry.h"
#include "foundation/telemetry/telemetry_server.h"
#include "foundation/telemetry/telemetry_wrapper.h"
#include "platform/bstr.h"
#include "platform/com_init.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace {

using kx::platform::CComBSTR;
using kx::platform::CComInit;
using kx::test::CTelemetryServer;
using kx::test::CTraceFile;
using kx::test::TelemetryEvent;
using Metrics = std::vector<std::pair<std::wstring, std::wstring>>;

constexpr HRESULT kCantCallOut = static_cast<HRESULT>(0x8001010D);

class TelemetryServiceClient : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_com.Succeeded());
    ASSERT_TRUE(m_server.Ready()) << "kxSrv.exe could not be registered";
  }

  // A unique text for this test's hook arguments.
  static std::wstring Token(const wchar_t* what) {
    static int counter = 0;
    return std::wstring(L"kxtest.") + what + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
           std::to_wstring(++counter);
  }

  CComInit m_com;
  CTelemetryServer m_server;
};

TEST_F(TelemetryServiceClient, CallsArriveInTheOtherProcessWithTheirValues) {
  {
    CITelemetryWrapper wrapper;
    ASSERT_EQ(wrapper.CreateInstance(), S_OK);
    long id = kNoTelemetryEventId;
    ASSERT_EQ(wrapper.GetID(&id, nullptr), S_OK);
    EXPECT_NE(id, kNoTelemetryEventId);
    // Texts that the marshaller and the record file must carry unchanged.
    const std::wstring awkward = L"\u00e9t\u00e9 \u65e5\u672c\t\"quoted\"\n\\end";
    EXPECT_EQ(wrapper.AddMetricStringValue(id, CComBSTR(L"text"), CComBSTR(awkward.c_str())), S_OK);
    EXPECT_EQ(wrapper.AddMetricStringValue(id, CComBSTR(L"empty"), nullptr), S_OK);
    EXPECT_EQ(wrapper.AddMetricLongValue(id, CComBSTR(L"number"), -42), S_OK);
    EXPECT_EQ(wrapper.SendMetrics(id, kTelemetryKindActionWithProperties), S_OK);

    const std::vector<TelemetryEvent> events = m_server.SentEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, id);
    EXPECT_EQ(events[0].kind, kTelemetryKindActionWithProperties);
    EXPECT_EQ(events[0].metrics, (Metrics{{L"text", awkward}, {L"empty", L""}, {L"number", L"-42"}}));
    // The creation subscribed the empty sink, and the service accepted its event interface.
    EXPECT_EQ(m_server.Count(L"Advise"), 1u);
    EXPECT_EQ(m_server.Count(L"AdviseRefused"), 0u);
  }
  // The destructor cancels the subscription and releases the object.
  EXPECT_EQ(m_server.Count(L"Unadvise"), 1u);
  EXPECT_EQ(m_server.Count(L"Release"), m_server.Count(L"Create"));
}

TEST_F(TelemetryServiceClient, EventsOfTheServiceReachTheEmptySinkAndAreIgnored) {
  CITelemetryWrapper wrapper;
  ASSERT_EQ(wrapper.CreateInstance(), S_OK);
  long id = kNoTelemetryEventId;
  ASSERT_EQ(wrapper.GetID(&id, nullptr), S_OK);
  EXPECT_EQ(wrapper.AddMetricStringValue(id, CComBSTR(L"testbed.fire"), nullptr), S_OK);
  const auto records = m_server.Records();
  const auto fired =
      std::find_if(records.begin(), records.end(), [](const auto& r) { return r.call == L"Fire"; });
  ASSERT_NE(fired, records.end()) << "the service had no subscribed sink to call";
  EXPECT_EQ(fired->value, L"0");  // S_OK from the sink, through the marshaller
}

TEST_F(TelemetryServiceClient, NetCallRecordsFromSeveralWorkersAllArrive) {
  constexpr int kWorkers = 4;
  constexpr int kRecordsEach = 5;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([w] {
      // As a request worker: COM initialised on the thread, the call made there.
      const CComInit com;
      for (int i = 0; i < kRecordsEach; ++i) {
        const std::wstring value =
            L"{\"worker\" : " + std::to_wstring(w) + L", \"i\" : " + std::to_wstring(i) + L"}";
        CKXTelemetry::SendSystemActionWithValue(L"kx_tests_telemetry.exe", L"NetCall", value.c_str());
      }
    });
  }
  // Read back while the workers still run, as a test whose sends happen on request workers.
  const std::vector<TelemetryEvent> events =
      m_server.WaitForSentEvents(L"NetCall", static_cast<size_t>(kWorkers * kRecordsEach), 60000);
  for (std::thread& worker : workers) worker.join();

  ASSERT_EQ(events.size(), static_cast<size_t>(kWorkers * kRecordsEach));
  std::vector<std::wstring> values;
  for (const TelemetryEvent& event : events) {
    EXPECT_EQ(event.Names(), (std::vector<std::wstring>{L"actionFrom", L"featureName", L"featureValue"}));
    EXPECT_EQ(event.kind, kTelemetryKindAction);
    EXPECT_EQ(*event.Find(L"actionFrom"), L"kx_tests_telemetry.exe");
    values.push_back(*event.Find(L"featureValue"));
  }
  std::sort(values.begin(), values.end());
  EXPECT_EQ(std::unique(values.begin(), values.end()), values.end());
  EXPECT_EQ(values.front(), L"{\"worker\" : 0, \"i\" : 0}");
  // Each call's own object was released with its subscription.
  EXPECT_EQ(m_server.Count(L"Unadvise"), m_server.Count(L"Advise"));
  EXPECT_EQ(m_server.Count(L"Release"), m_server.Count(L"Create"));
}

TEST_F(TelemetryServiceClient, AFailedCallIsTriedAgainOnANewObject) {
  CTraceFile trace;
  CITelemetryWrapper wrapper;
  ASSERT_EQ(wrapper.CreateInstance(), S_OK);
  long id = kNoTelemetryEventId;
  ASSERT_EQ(wrapper.GetID(&id, nullptr), S_OK);
  const size_t createdBefore = m_server.Count(L"Create");

  const std::wstring token = Token(L"failonce");
  EXPECT_EQ(wrapper.AddMetricStringValue(id, CComBSTR(L"testbed.failonce"), CComBSTR(token.c_str())), S_OK);

  EXPECT_EQ(m_server.Count(L"Create"), createdBefore + 1) << "the object was not created again";
  EXPECT_EQ(m_server.Count(L"AddMetricStringValue"), 2u);
  // The old subscription was cancelled and the sink subscribed to the new object.
  EXPECT_EQ(m_server.Count(L"Unadvise"), 1u);
  EXPECT_EQ(m_server.Count(L"Advise"), 2u);
  // " errorID=0x…,method,message,Exception,": the code alone carries a name.
  const std::string failure = " errorID=0x80004005,CITelemetryWrapper::AddMetricStringValue,";
  const std::string end = ",Exception,\n";
  size_t failures = 0;
  for (const std::string& record : trace.Records()) {
    const std::string text = record.substr(record.find('|', record.find('|') + 1) + 1);
    if (text.rfind(failure, 0) != 0) continue;
    ++failures;
    EXPECT_EQ(record.substr(0, 2), "8|") << record;
    EXPECT_GT(text.size(), failure.size() + end.size()) << "no message text: " << text;
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
  }
  EXPECT_EQ(failures, 1u) << trace.Text();
  EXPECT_TRUE(trace.Contains("ReCreateInstance Success, kxSrv Recover success"));
}

TEST_F(TelemetryServiceClient, TwoFailedCallsReturnTheLastHresult) {
  CITelemetryWrapper wrapper;
  ASSERT_EQ(wrapper.CreateInstance(), S_OK);
  EXPECT_EQ(wrapper.AddMetricStringValue(1, CComBSTR(L"testbed.fail"), CComBSTR(L"0x8000FFFF")),
            static_cast<HRESULT>(0x8000FFFF));
  EXPECT_EQ(m_server.Count(L"AddMetricStringValue"), 2u) << "one attempt more, no further";
  // The wrapper still works afterwards.
  long id = kNoTelemetryEventId;
  EXPECT_EQ(wrapper.GetID(&id, nullptr), S_OK);
}

// A server process that ended between two calls (under Wine a killed server's class stays
// registered with the system and cannot be started again, so the server ends itself).
TEST_F(TelemetryServiceClient, AServerThatEndedIsStartedAgainAndTheCallArrives) {
  CTraceFile trace;
  CITelemetryWrapper wrapper;
  ASSERT_EQ(wrapper.CreateInstance(), S_OK);
  long id = kNoTelemetryEventId;
  ASSERT_EQ(wrapper.GetID(&id, nullptr), S_OK);
  const std::vector<DWORD> before = m_server.ServerProcesses();
  ASSERT_FALSE(before.empty());
  kx::platform::CHandle server(::OpenProcess(SYNCHRONIZE, FALSE, before.back()));
  ASSERT_TRUE(server);
  // Around the wrapper, so that it knows nothing of this.
  wrapper.GetInterface()->AddMetricStringValue(id, CComBSTR(L"testbed.exit"), nullptr);
  const DWORD ended = ::WaitForSingleObject(server.Get(), 30000);
  server.Reset();
  ASSERT_EQ(ended, WAIT_OBJECT_0);

  EXPECT_EQ(wrapper.AddMetricStringValue(id, CComBSTR(L"afterExit"), CComBSTR(L"arrived")), S_OK);
  const std::vector<DWORD> after = m_server.ServerProcesses();
  ASSERT_EQ(after.size(), before.size() + 1) << "no new server process made an object";
  const auto records = m_server.Records();
  const auto arrived =
      std::find_if(records.begin(), records.end(), [](const auto& r) { return r.name == L"afterExit"; });
  ASSERT_NE(arrived, records.end());
  EXPECT_EQ(arrived->pid, after.back());
  EXPECT_EQ(arrived->value, L"arrived");
  // The first attempt met the ended server: RPC_S_SERVER_UNAVAILABLE or a broken connection.
  EXPECT_TRUE(trace.Contains("errorID=0x800706BA,") || trace.Contains("errorID=0x800706BE,") ||
              trace.Contains("errorID=0x80010108,"))
      << trace.Text();
  EXPECT_TRUE(trace.Contains("ReCreateInstance Success, kxSrv Recover success"));
}

TEST_F(TelemetryServiceClient, AServiceGoneForGoodEndsTheCallWithTheLastCallsError) {
  CTraceFile trace;
  CITelemetryWrapper wrapper;
  ASSERT_EQ(wrapper.CreateInstance(), S_OK);
  // The server ends and its class is no longer registered.
  ASSERT_TRUE(CTelemetryServer::Unregister());

  long id = kNoTelemetryEventId;
  const HRESULT hr = wrapper.GetID(&id, nullptr);
  EXPECT_TRUE(FAILED(hr));
  EXPECT_NE(hr, E_FAIL) << "the failed call's own HRESULT is the result";
  EXPECT_TRUE(trace.Contains("ReCreateInstance Fail"));
  EXPECT_TRUE(trace.Contains("CreateInstance fail"));
  EXPECT_FALSE(wrapper.HasObject());
}

// A message window whose handler makes a second call on the wrapper while the first is still in
// the service.
class CReentryWindow {
 public:
  explicit CReentryWindow(CITelemetryWrapper& wrapper) : m_wrapper(wrapper) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &CReentryWindow::Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"kxTelemetryReentryTest";
    ::RegisterClassW(&windowClass);
    m_window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 windowClass.hInstance, this);
  }
  ~CReentryWindow() { ::DestroyWindow(m_window); }
  HWND Window() const { return m_window; }
  HRESULT Reentered() const { return m_reentered; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      ::SetWindowLongPtrW(
          window, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<CReentryWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_APP) {
      self->m_reentered = self->m_wrapper.SendMetrics(static_cast<long>(wParam), kTelemetryKindAction);
      return 1;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  CITelemetryWrapper& m_wrapper;
  HWND m_window = nullptr;
  HRESULT m_reentered = S_OK;
};

TEST_F(TelemetryServiceClient, ASecondCallWhileTheFirstIsInTheServiceIsRefused) {
  CITelemetryWrapper wrapper;
  ASSERT_EQ(wrapper.CreateInstance(), S_OK);
  long id = kNoTelemetryEventId;
  ASSERT_EQ(wrapper.GetID(&id, nullptr), S_OK);
  CReentryWindow window(wrapper);
  ASSERT_NE(window.Window(), nullptr);

  const std::wstring base = Token(L"block");
  const kx::platform::CHandle entered(::CreateEventW(nullptr, TRUE, FALSE, (base + L".entered").c_str()));
  const kx::platform::CHandle release(::CreateEventW(nullptr, TRUE, FALSE, (base + L".release").c_str()));
  ASSERT_TRUE(entered && release);
  bool delivered = false;
  // While the service holds the first call, a message sent to this thread re-enters the wrapper
  // from the apartment's wait.
  std::thread other([&] {
    if (::WaitForSingleObject(entered.Get(), 30000) == WAIT_OBJECT_0) {
      DWORD_PTR answer = 0;
      delivered = ::SendMessageTimeoutW(window.Window(), WM_APP, static_cast<WPARAM>(id), 0, SMTO_NORMAL,
                                        30000, &answer) != 0;
    }
    ::SetEvent(release.Get());
  });
  const HRESULT first = wrapper.AddMetricStringValue(id, CComBSTR(L"testbed.block"), CComBSTR(base.c_str()));
  other.join();

  ASSERT_TRUE(delivered);
  EXPECT_EQ(window.Reentered(), kCantCallOut);
  EXPECT_EQ(first, S_OK);
  EXPECT_EQ(m_server.Count(L"SendMetrics"), 0u) << "the refused call reached the service";
  // The refusal left the first call's state alone: the same object serves the next call.
  EXPECT_EQ(wrapper.SendMetrics(id, kTelemetryKindAction), S_OK);
  EXPECT_EQ(m_server.Count(L"Create"), 1u);
}

}  // namespace
