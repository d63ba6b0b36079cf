// Fetching a site's feature configuration from the test site over HTTPS into the real
// feature-configuration file and the shared cache.
#include <windows.h>

#include <gtest/gtest.h>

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
        ReplyCase{"CutOff", R"("reply": {"body": "<FeatureConfig><Status>SUCCESS</Status><Con"})",
                  kToggleFetchFailed},
        ReplyCase{"Empty", R"("reply": {"body": ""})", kToggleFetchFailed},
        ReplyCase{"ConnectionCut", R"("cut": true)", kToggleFetchFailed},
        ReplyCase{"ServerError", R"("reply": {"status": 500, "body": ""})", kToggleFetchFailed}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.label); });

TEST_F(ToggleFetchTest, AUrlWithOnlyAHostFetchesFromTheHostsFirstLabel) {
  const std::wstring origin = SiteOrigin();
  const std::wstring port = origin.substr(origin.rfind(L':'));
  const std::shared_ptr<IToggleService> service = getToggleService((L"https://127.0.0.1" + port).c_str());
  EXPECT_EQ(service->fetchToggleFromServer(), kToggleFetchStored);
  EXPECT_FALSE(SiteRequests(L"/127/featureconfig.php").empty());
  EXPECT_EQ(ToggleService(L"").fetchToggleFromServer(), kToggleFetchFailed);
}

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
