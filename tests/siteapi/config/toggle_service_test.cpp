// Toggles as the sign-in reads them: from the real feature-configuration file, parsed by the
// system XML parser.
#include "siteapi/config/toggle_service.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "feature_config_test_support.h"
#include "platform/com_init.h"
#include "platform/unique_resource.h"
#include "siteapi/config/feature_config_flags.h"
#include "siteapi/config/feature_config_utils.h"
#include "support/fixtures.h"

namespace {

using kx::test::FeatureConfigText;

struct ToggleCase {
  const char* label;
  std::wstring text;
  bool defaultValue;
  bool expected;
};

class FeatureConfigFlagsTest : public testing::TestWithParam<ToggleCase> {
 protected:
  kx::platform::CComInit m_com;
};

TEST_P(FeatureConfigFlagsTest, DecidesTheToggle) {
  const ToggleCase& c = GetParam();
  EXPECT_EQ(FeatureConfigFlags::getValue(CStringEx(c.text.c_str()), "EnableWebView2", c.defaultValue),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FeatureConfigFlagsTest,
    testing::Values(
        ToggleCase{"ConfigTrueCapitals", FeatureConfigText(L"EnableWebView2", L"TRUE", nullptr), false, true},
        ToggleCase{"ConfigOne", FeatureConfigText(L"EnableWebView2", L"1", nullptr), false, true},
        ToggleCase{"ConfigFalseCapitalised", FeatureConfigText(L"EnableWebView2", L"False", nullptr), true,
                   false},
        ToggleCase{"ConfigZero", FeatureConfigText(L"EnableWebView2", L"0", nullptr), true, false},
        ToggleCase{"ConfigOtherWordGivesTheDefault", FeatureConfigText(L"EnableWebView2", L"yes", nullptr),
                   true, true},
        ToggleCase{"OtherWordFallsThroughToThePayload",
                   FeatureConfigText(L"EnableWebView2", L"on", "{\"EnableWebView2\": true}"), false, true},
        ToggleCase{"PayloadTrue", FeatureConfigText(L"EnableWebView2", nullptr, "{\"EnableWebView2\": true}"),
                   false, true},
        ToggleCase{"PayloadFalse",
                   FeatureConfigText(L"EnableWebView2", nullptr, "{\"EnableWebView2\": false}"), true, false},
        ToggleCase{"PayloadNumberIsNoBoolean",
                   FeatureConfigText(L"EnableWebView2", nullptr, "{\"EnableWebView2\": 1}"), false, false},
        ToggleCase{"PayloadStringIsNoBoolean",
                   FeatureConfigText(L"EnableWebView2", nullptr, "{\"EnableWebView2\": \"true\"}"), false,
                   false},
        ToggleCase{"ConfigDecidesOverThePayload",
                   FeatureConfigText(L"EnableWebView2", L"false", "{\"EnableWebView2\": true}"), true, false},
        ToggleCase{"OtherToggleOnly", FeatureConfigText(L"EnableOther", L"1", "{\"EnableOther\": true}"),
                   true, true},
        ToggleCase{"PayloadArrayGivesTheDefault", FeatureConfigText(L"EnableWebView2", nullptr, "[true]"),
                   true, true},
        ToggleCase{"NotXml", L"<FeatureConfig><Config>", true, true}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.label); });

TEST(FeatureConfigFlags, TracesOnlyWhereTheTextIsLookedAt) {
  const kx::platform::CComInit com;
  const kx::test::CTraceFile trace;
  EXPECT_TRUE(FeatureConfigFlags::getValue(CStringEx(L""), "EnableWebView2", true));
  EXPECT_FALSE(FeatureConfigFlags::getValue(CStringEx(L"<a/>"), nullptr, false));
  EXPECT_FALSE(trace.Contains("FeatureConfigFlags::getValue"));

  EXPECT_TRUE(FeatureConfigFlags::getValue(
      CStringEx(FeatureConfigText(L"EnableWebView2", nullptr, "[true]").c_str()), "EnableWebView2", true));
  EXPECT_TRUE(trace.Contains("FeatureConfigFlags::getValue,Meet exception,"));
  EXPECT_FALSE(FeatureConfigFlags::getValue(CStringEx(L"<FeatureConfig/>"), "EnableWebView2", false));
  EXPECT_TRUE(trace.Contains("FeatureConfigFlags::getValue,strPayload is empty,"));
}

class ToggleServiceTest : public testing::Test {
 protected:
  void SetUp() override { ::DeleteFileW(kx::test::FeatureConfigFilePath().c_str()); }
  void TearDown() override { ::DeleteFileW(kx::test::FeatureConfigFilePath().c_str()); }
  kx::platform::CComInit m_com;
};

TEST_F(ToggleServiceTest, ReadsTheStoredTextOfTheSitesHostEveryTime) {
  const std::shared_ptr<IToggleService> service = getToggleService(L"https://localhost:8443/acme");
  ASSERT_TRUE(service);
  EXPECT_FALSE(service->hasCachedFeatureConfig());
  EXPECT_FALSE(service->getToggle("EnableWebView2", false));

  FeatureConfigUtils::SaveFeatureConfig(
      L"https://LOCALHOST:8443/other",
      CStringEx(FeatureConfigText(L"EnableWebView2", L"true", nullptr).c_str()));
  EXPECT_TRUE(service->hasCachedFeatureConfig());
  EXPECT_TRUE(service->getToggle("EnableWebView2", false));

  FeatureConfigUtils::SaveFeatureConfig(
      L"https://localhost:8443/acme", CStringEx(FeatureConfigText(L"EnableWebView2", L"0", nullptr).c_str()));
  EXPECT_FALSE(service->getToggle("EnableWebView2", true));

  const std::shared_ptr<IToggleService> elsewhere = getToggleService(L"https://127.0.0.1:8443/acme");
  EXPECT_FALSE(elsewhere->hasCachedFeatureConfig());
  EXPECT_TRUE(elsewhere->getToggle("EnableWebView2", true));
}

TEST_F(ToggleServiceTest, BackgroundFetchReportsOnAWorkerThread) {
  // Nothing listens on port 1: whether the worker still finds the service or not, it reports failure.
  std::shared_ptr<IToggleService> service = getToggleService(L"https://127.0.0.1:1/acme");
  kx::platform::CHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  int result = -1;
  DWORD threadId = 0;
  service->fetchToggleFromServerAsync([&](int value) {
    result = value;
    threadId = ::GetCurrentThreadId();
    ::SetEvent(done.Get());
  });
  service.reset();  // the worker holds no strong reference
  ASSERT_EQ(::WaitForSingleObject(done.Get(), 30000), WAIT_OBJECT_0);
  EXPECT_EQ(result, kToggleFetchFailed);
  EXPECT_NE(threadId, ::GetCurrentThreadId());

  ToggleService unowned(L"https://localhost:8443/acme");
  EXPECT_THROW(unowned.fetchToggleFromServerAsync(nullptr), std::bad_weak_ptr);
  EXPECT_EQ(ToggleService(L"").fetchToggleFromServer(), kToggleFetchFailed);
}

}  // namespace
