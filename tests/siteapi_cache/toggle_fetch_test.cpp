// Fetching a site's feature configuration from the test site over HTTPS into the real
// feature-configuration file and the shared cache.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/com_init.h"
#include "platform/unique_resource.h"
#include "site_requests.h"
#include "siteapi/cache/local_http_cache.h"
#include "siteapi/config/feature_config_utils.h"
#include "siteapi/config/toggle_service.h"

namespace {

using kx::test::FreshSite;
using kx::test::SiteControl;
using kx::test::SiteOrigin;
using kx::test::SiteRequests;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// While armed, every thread that starts in this process waits in its thread-attach notification,
// before its start routine runs, until the gate opens. What a test does between arming and opening
// therefore comes before the start routine of any worker started meanwhile, whether that thread got
// as far as the gate or not. The wait is bounded, so that a gate never opened fails, not hangs.
std::atomic<HANDLE> g_hThreadGate{nullptr};
constexpr DWORD kThreadGateLimitMs = 60000;

void NTAPI HoldNewThreads(PVOID, DWORD dwReason, PVOID) {
  if (dwReason != DLL_THREAD_ATTACH) return;
  if (const HANDLE hGate = g_hThreadGate.load()) ::WaitForSingleObject(hGate, kThreadGateLimitMs);
}

}  // namespace

// The loader calls the image's thread-attach callbacks for every new thread.
extern "C" __attribute__((section(".CRT$XLY"), used)) const PIMAGE_TLS_CALLBACK kx_test_hold_new_threads =
    HoldNewThreads;

namespace {

class ToggleFetchTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(SiteOrigin().empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    ::DeleteFileW(FeatureConfigUtils::GetFilePath().c_str());
  }
  void TearDown() override { ::DeleteFileW(FeatureConfigUtils::GetFilePath().c_str()); }
  static std::wstring SiteUrl(const std::wstring& site) { return SiteOrigin() + L"/" + site; }
  static std::wstring PagePath(const std::wstring& site) { return L"/" + site + L"/featureconfig.php"; }

  kx::platform::CComInit m_com;
};

TEST_F(ToggleFetchTest, AFetchedConfigurationDecidesTheTogglesOfEverySiteOnTheHost) {
  const std::wstring site = FreshSite(L"acme");
  ASSERT_EQ(SiteControl(L"PUT", L"/_kx/sites/" + site, R"({"enableWebView2": true})"), 200u);
  const std::shared_ptr<IToggleService> service = getToggleService(SiteUrl(site).c_str());
  EXPECT_FALSE(service->hasCachedFeatureConfig());
  EXPECT_FALSE(service->getToggle("EnableWebView2", false));

  ASSERT_EQ(service->fetchToggleFromServer(), kToggleFetchStored);
  EXPECT_TRUE(service->hasCachedFeatureConfig());
  EXPECT_TRUE(service->getToggle("EnableWebView2", false));
  EXPECT_TRUE(service->getToggle("IsSupportDesktopOAuth", false));
  EXPECT_TRUE(getToggleService(SiteUrl(L"other").c_str())->getToggle("EnableWebView2", false));

  const Json::Value requests = SiteRequests(PagePath(site));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["method"].asString(), "POST");
  EXPECT_EQ(requests[0]["body"].asString(), "AT=GC&TYPE=KX");
  EXPECT_EQ(requests[0]["headers"]["content-type"].asString(), "application/x-www-form-urlencoded");

  // The reply is in the shared cache, under the page and the body.
  CStringEx cached;
  ASSERT_TRUE(LocalHttpCache::getData(CStringEx((SiteUrl(site) + L"/featureconfig.php").c_str()),
                                      CStringEx(L"AT=GC&trackingID=x&TYPE=KX"), cached));
  EXPECT_NE(std::wstring(cached.GetString()).find(L"<EnableWebView2>true</EnableWebView2>"),
            std::wstring::npos);
}

struct ReplyCase {
  const char* label;
  std::string script;  // the scripted answer ("reply" or "cut" members)
  int result;
};

class ToggleFetchReplyTest : public ToggleFetchTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(ToggleFetchReplyTest, OnlyASuccessfulConfigurationIsStored) {
  const ReplyCase& c = GetParam();
  const std::wstring site = FreshSite(L"acme");
  ASSERT_EQ(SiteControl(L"POST", L"/_kx/scripts",
                        R"({"match": {"path": ")" + Narrow(PagePath(site)) + R"("}, )" + c.script + "}"),
            201u);
  const std::shared_ptr<IToggleService> service = getToggleService(SiteUrl(site).c_str());
  EXPECT_EQ(service->fetchToggleFromServer(), c.result);
  EXPECT_EQ(service->hasCachedFeatureConfig(), c.result == kToggleFetchStored);
  CStringEx cached;
  EXPECT_EQ(LocalHttpCache::getData(CStringEx((SiteUrl(site) + L"/featureconfig.php").c_str()),
                                    CStringEx(L"AT=GC&TYPE=KX"), cached) != FALSE,
            c.result == kToggleFetchStored);
  EXPECT_FALSE(SiteRequests(PagePath(site)).empty()) << "the request reached the page";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ToggleFetchReplyTest,
    testing::Values(
        ReplyCase{"StatusInAnyCase",
                  R"("reply": {"body": "<FeatureConfig><Status>success</Status><Config/></FeatureConfig>"})",
                  kToggleFetchStored},
        ReplyCase{"Failure",
                  R"("reply": {"body": "<FeatureConfig><Status>FAILURE</Status></FeatureConfig>"})",
                  kToggleFetchFailed},
        ReplyCase{"NoStatus", R"("reply": {"body": "<FeatureConfig><Config/></FeatureConfig>"})",
                  kToggleFetchFailed},
        ReplyCase{"StatusNotUnderTheRoot", R"("reply": {"body": "<A><B><Status>SUCCESS</Status></B></A>"})",
                  kToggleFetchFailed},
        ReplyCase{"NotXml", R"("reply": {"body": "Status: SUCCESS"})", kToggleFetchFailed},
        ReplyCase{"DocumentTypeDeclaration",
                  R"("reply": {"body": "<!DOCTYPE FeatureConfig [<!ENTITY s \"SUCCESS\">]>)"
                  R"(<FeatureConfig><Status>&s;</Status><Config/></FeatureConfig>"})",
                  kToggleFetchFailed},
        ReplyCase{"CutOff", R"("reply": {"body": "<FeatureConfig><Status>SUCCESS</Status><Con"})",
                  kToggleFetchFailed},
        ReplyCase{"Empty", R"("reply": {"body": ""})", kToggleFetchFailed},
        ReplyCase{"ConnectionCut", R"("cut": true)", kToggleFetchFailed},
        ReplyCase{"ServerError", R"("reply": {"status": 500, "body": ""})", kToggleFetchFailed}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.label); });

TEST_F(ToggleFetchTest, AConfigurationThatCannotBeSavedIsNotReportedStored) {
  const std::wstring site = FreshSite(L"acme");
  // A folder where the file belongs: the reply is good, but the file cannot be replaced.
  const std::wstring path = FeatureConfigUtils::GetFilePath();
  ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr));
  const std::shared_ptr<IToggleService> service = getToggleService(SiteUrl(site).c_str());
  const int result = service->fetchToggleFromServer();
  const bool cached = service->hasCachedFeatureConfig();
  CStringEx shared;
  const BOOL inSharedCache = LocalHttpCache::getData(
      CStringEx((SiteUrl(site) + L"/featureconfig.php").c_str()), CStringEx(L"AT=GC&TYPE=KX"), shared);
  ::RemoveDirectoryW(path.c_str());
  EXPECT_EQ(result, kToggleFetchFailed);
  EXPECT_FALSE(cached);
  EXPECT_FALSE(inSharedCache) << "a failed fetch leaves the shared cache as it was";
  EXPECT_EQ(SiteRequests(PagePath(site)).size(), 1u);
}

TEST_F(ToggleFetchTest, AUrlWithOnlyAHostFetchesFromTheHostsFirstLabel) {
  const std::wstring origin = SiteOrigin();
  const std::wstring port = origin.substr(origin.rfind(L':'));
  const std::shared_ptr<IToggleService> service = getToggleService((L"https://127.0.0.1" + port).c_str());
  EXPECT_EQ(service->fetchToggleFromServer(), kToggleFetchStored);
  EXPECT_FALSE(SiteRequests(L"/127/featureconfig.php").empty());
  EXPECT_EQ(ToggleService(L"").fetchToggleFromServer(), kToggleFetchFailed);
}

TEST_F(ToggleFetchTest, AHostWithoutADotFetchesFromAnEmptySiteNameAndKeepsItForTheHost) {
  const std::wstring origin = SiteOrigin();
  const std::wstring port = origin.substr(origin.rfind(L':'));
  ASSERT_EQ(
      SiteControl(L"POST", L"/_kx/scripts",
                  R"({"match": {"path": "//featureconfig.php"}, "reply": {"body": )"
                  R"("<FeatureConfig><Status>SUCCESS</Status><Config><EnableWebView2>true</EnableWebView2>)"
                  R"(</Config></FeatureConfig>"}})"),
      201u);
  const std::shared_ptr<IToggleService> service = getToggleService((L"https://localhost" + port).c_str());
  ASSERT_EQ(service->fetchToggleFromServer(), kToggleFetchStored);
  const Json::Value requests = SiteRequests(L"//featureconfig.php");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["body"].asString(), "AT=GC&TYPE=KX");
  // Stored under the host, where the service that asked and every site of the host read it.
  EXPECT_TRUE(service->getToggle("EnableWebView2", false));
  EXPECT_TRUE(
      getToggleService((L"https://LOCALHOST" + port + L"/acme").c_str())->getToggle("EnableWebView2", false));
}

struct BackgroundCase {
  const char* label;
  bool keepService;  // the caller still owns the service when the worker starts
  int result;
  size_t requests;
};

class ToggleFetchBackgroundTest : public ToggleFetchTest,
                                  public testing::WithParamInterface<BackgroundCase> {};

TEST_P(ToggleFetchBackgroundTest, TheWorkerFetchesOnlyForAServiceThatIsStillOwned) {
  const BackgroundCase& c = GetParam();
  const std::wstring site = FreshSite(L"acme");
  std::shared_ptr<IToggleService> service = getToggleService(SiteUrl(site).c_str());
  kx::platform::CHandle gate(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  kx::platform::CHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<int> result{-1};
  g_hThreadGate = gate.Get();
  service->fetchToggleFromServerAsync([&](int value) {
    result = value;
    ::SetEvent(done.Get());
  });
  if (!c.keepService) service.reset();
  g_hThreadGate = nullptr;
  ::SetEvent(gate.Get());
  ASSERT_EQ(::WaitForSingleObject(done.Get(), 60000), WAIT_OBJECT_0);
  EXPECT_EQ(result, c.result);
  // The callback comes after the fetch has ended, so a request sent would be in the log by now.
  EXPECT_EQ(SiteRequests(PagePath(site)).size(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, ToggleFetchBackgroundTest,
    testing::Values(BackgroundCase{"StillOwned", true, kToggleFetchStored, 1},
                    BackgroundCase{"ReleasedBeforeTheWorkerRan", false, kToggleFetchFailed, 0}),
    [](const testing::TestParamInfo<BackgroundCase>& info) { return std::string(info.param.label); });

TEST_F(ToggleFetchTest, ABackgroundFetchReportsOnItsWorkerThread) {
  const std::wstring site = FreshSite(L"acme");
  const std::shared_ptr<IToggleService> service = getToggleService(SiteUrl(site).c_str());
  kx::platform::CHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  int result = -1;
  DWORD threadId = 0;
  service->fetchToggleFromServerAsync([&](int value) {
    result = value;
    threadId = ::GetCurrentThreadId();
    ::SetEvent(done.Get());
  });
  ASSERT_EQ(::WaitForSingleObject(done.Get(), 60000), WAIT_OBJECT_0);
  EXPECT_EQ(result, kToggleFetchStored);
  EXPECT_NE(threadId, ::GetCurrentThreadId());
  EXPECT_TRUE(service->hasCachedFeatureConfig());
}

}  // namespace
