// Which requests are cached, under which key, and their replies in the real shared block.
#include "siteapi/cache/local_http_cache.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"

namespace {

struct KeyCase {
  const wchar_t* url;
  const wchar_t* params;
  const wchar_t* key;
};

TEST(LocalHttpCache, KeysLeaveOutTheQueryAndTheParametersThatChangeFromCallToCall) {
  const KeyCase cases[] = {
      {L"https://h/acme/featureconfig.php?x=1", L"AT=GC&trackingID=abc&TYPE=KX",
       L"https://h/acme/featureconfig.php_AT=GC&TYPE=KX"},
      {L"https://h/acme/featureconfig.php", L"trackingID=abc&AT=GC",
       L"https://h/acme/featureconfig.php_trackingID=abc&AT=GC"},
      {L"https://h/a", L"AT=GC&TYPE=KX&clientversion=41.6", L"https://h/a_AT=GC&TYPE=KX"},
      {L"https://h/a", L"AT=GC&clientversion=1&trackingID=t&TYPE=KX", L"https://h/a_AT=GC&TYPE=KX"},
      {L"https://h/a", L"AT=GC&trackingID=t&X=1&trackingID=t", L"https://h/a_AT=GC&X=1"},
      {L"https://h/a", L"", L"https://h/a_"},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(std::wstring(LocalHttpCache::makeKey(CStringEx(c.url), CStringEx(c.params)).GetString()), c.key)
        << c.params;
  }
  CStringEx params(L"AT=GC&LN=1&TYPE=KX");
  LocalHttpCache::removeParam(params, L"&LN");
  EXPECT_EQ(std::wstring(params.GetString()), L"AT=GC&TYPE=KX");
}

struct CacheableCase {
  const wchar_t* url;
  const wchar_t* params;
  bool cacheable;
};

TEST(LocalHttpCache, OnlyTheFeatureConfigurationAndTheSiteTypeQueryAreCacheable) {
  const CacheableCase cases[] = {
      {L"https://h/acme/featureconfig.php", L"AT=GC&TYPE=KX", true},
      {L"https://h/acme/featureconfig.php", L"TYPE=KX", false},
      {L"https://h/acme/FeatureConfig.php", L"AT=GC&TYPE=KX", false},
      {L"https://h/TVOService/XMLService",
       L"<bodyContent xsi:type=\"java:com.tavro.service.binding.ep.GetSiteType\">", true},
      {L"https://h/TVOService/XMLService", L"java:com.tavro.service.binding.ep.GetUser", false},
      {L"https://h/acme/m.php", L"AT=GC", false},
  };
  for (const CacheableCase& c : cases) {
    const CStringEx url(c.url);
    const CStringEx params(c.params);
    EXPECT_EQ(LocalHttpCache::isCacheable(url, params), c.cacheable) << c.url << L" " << c.params;
    EXPECT_EQ(LocalHttpCache::getCacheMinutes(url, params), 10);
  }
}

TEST(LocalHttpCache, AReplyIsFoundAgainWithOtherTrackingIdsAndItsKeyIsTracedSafely) {
  const kx::test::CTraceFile trace;
  const CStringEx url(
      (L"https://localhost/" + std::to_wstring(::GetCurrentProcessId()) + L"/TVOService/XMLService").c_str());
  const CStringEx body(
      L"<sessionTicket>s3cr3t-ticket</sessionTicket><bodyContent "
      L"xsi:type=\"java:com.tavro.service.binding.ep.GetSiteType\"/>&trackingID=one");
  LocalHttpCache::setData(url, body, CStringEx(L"<siteType>2</siteType>"));

  CStringEx reply(L"untouched");
  CStringEx other = body;
  other.Replace(L"&trackingID=one", L"&trackingID=two");
  ASSERT_TRUE(LocalHttpCache::getData(url, other, reply));
  EXPECT_EQ(std::wstring(reply.GetString()), L"<siteType>2</siteType>");
  EXPECT_TRUE(trace.Contains("LocalHttpCache::setData"));
  EXPECT_FALSE(trace.Contains("s3cr3t")) << "a key holds the request's body";

  // A request that is not cacheable is neither stored nor looked up.
  const CStringEx plain(L"https://localhost/acme/m.php");
  LocalHttpCache::setData(plain, CStringEx(L"AT=GC"), CStringEx(L"x"));
  CStringEx none(L"untouched");
  EXPECT_FALSE(LocalHttpCache::getData(plain, CStringEx(L"AT=GC"), none));
  EXPECT_EQ(std::wstring(none.GetString()), L"untouched");
}

}  // namespace
