// The pure pieces of the request objects: tracking ids, the URL builder, redirect targets and the
// network-call record's JSON.
#include <windows.h>

#include <gtest/gtest.h>
#include <json/json.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "foundation/time/time_api.h"
#include "http_test_support.h"
#include "network/http/net_clock.h"
#include "network/http/net_telemetry.h"
#include "network/http/redirect.h"
#include "network/http/tracking_id.h"
#include "network/http/tvo_ql3_url_object.h"
#include "network/http/url_host.h"
#include "platform/com_init.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

TEST(TrackingId, CounterRunsOneTo256AcrossThreads) {
  while (NextTrackingCounter() != L"256") {
  }
  EXPECT_EQ(NextTrackingCounter(), L"1");
  while (NextTrackingCounter() != L"256") {
  }
  std::map<std::wstring, int> seen;
  std::mutex lock;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 256; ++i) {
        const CStringEx value = NextTrackingCounter();
        const std::lock_guard<std::mutex> guard(lock);
        ++seen[value.GetString()];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(seen.size(), 256u);
  for (const auto& [value, count] : seen) EXPECT_EQ(count, 4) << Narrow(value);
}

constexpr DWORD kUserId = 42;

TEST(TrackingId, HeaderTakesTheBodysValueOrMakesOne) {
  EXPECT_EQ(ExtractTrackingID(L"AT=GC&trackingID=abc&x=1"), L"abc");
  EXPECT_EQ(ExtractTrackingID(L"AT=GC&trackingID=abc"), L"abc");
  EXPECT_EQ(ExtractTrackingID(L"trackingID=abc"), L"");
  EXPECT_EQ(ExtractTrackingID(nullptr), L"");
  EXPECT_EQ(GetTrackingIDHeader(L"https://acme.example/acme", L"a=1&trackingID=x%20y"),
            L"trackingID: x%20y\r\n");

  // The user piece runs straight into the zone's name.
  TIME_ZONE_INFORMATION zone{};
  ::GetTimeZoneInformation(&zone);
  CStringEx strZone;
  CTimeApi::WindowsZoneToIana(&zone, strZone);
  ASSERT_GT(strZone.GetLength(), 0);
  constexpr wchar_t kPlugins[] = L"SOFTWARE\\Tavro\\Plugins";
  const std::pair<const DWORD*, const wchar_t*> users[] = {{nullptr, L"0"}, {&kUserId, L"42"}};
  for (const auto& [pdwUserId, piece] : users) {
    if (pdwUserId) {
      ::RegSetKeyValueW(HKEY_CURRENT_USER, kPlugins, L"UserID", REG_DWORD, pdwUserId, sizeof(DWORD));
    } else {
      ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPlugins, L"UserID");
    }
    const std::wstring made = MakeTrackingID(L"https://acme.example.com/acme").GetString();
    EXPECT_EQ(made.rfind(L"kx_", 0), 0u) << Narrow(made);
    EXPECT_NE(made.find(std::wstring(L"_wplugin_acme_") + piece + strZone.GetString() + L"_"),
              std::wstring::npos)
        << Narrow(made);
  }
  ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPlugins, L"UserID");
  const std::wstring header = GetTrackingIDHeader(L"https://acme.example.com/acme", nullptr).GetString();
  EXPECT_EQ(header.rfind(L"trackingID: kx_", 0), 0u);
  EXPECT_EQ(header.substr(header.size() - 2), L"\r\n");
}

TEST(UrlHost, JoinsAndEncodesAsTheSiteExpects) {
  CUrlHost grant;
  grant.SetQuery(L"grant_type", L"refresh_token");
  grant.AddParam(L"refresh_token", L"a b\u00e4/");
  grant.AddParam(L"client_id", L"c1");
  grant.AddParam(L"empty", L"");
  grant.AddParam(L"client_id", L"c2");
  EXPECT_FALSE(grant.AddParam(L"", L"x"));
  CStringEx out;
  EXPECT_EQ(grant.GetUrl(out), L"grant_type=refresh_token&client_id=c2&refresh_token=a+b%c3%a4%2f");

  CUrlHost nothing;
  nothing.AddParam(L"a", L"1");
  EXPECT_EQ(nothing.GetUrl(out), L"");

  CUrlHost php;
  php.SetPath(L"featureconfig.php");
  php.AddParam(L"n", 5);
  EXPECT_EQ(php.GetUrl(out), L"featureconfig.php?n=5");

  CUrlHost page;
  page.SetNormalise(0);
  page.SetHost(L"https://h/s/");
  page.SetPath(L"/p/");
  page.SetPage(L"x.do");
  page.SetQuery(L"AT", L"GC");
  EXPECT_EQ(page.GetUrl(out), L"https://h/s/p/x.do?AT=GC");
  CStringEx host, site;
  page.GetParts(host, site);
  EXPECT_EQ(host, L"h");
  EXPECT_EQ(site, L"s");
}

TEST(Redirect, TargetsAreResolvedBeforeTheSchemeIsForced) {
  struct Case {
    const wchar_t* current;
    const wchar_t* location;
    bool https;
    const wchar_t* expected;
  } cases[] = {
      {L"https://h:8443/a/b", L"/x", true, L"HTTPS://h:8443/x"},
      {L"https://h:8443/a/b", L"/go?u=https://evil.example/", true,
       L"HTTPS://h:8443/go?u=https://evil.example/"},
      {L"https://h/a/b", L"c", true, L"HTTPS://h/a/c"},
      {L"https://h/a", L"http://other/y", true, L"HTTPS://other/y"},
      {L"http://h/a", L"https://other/y", false, L"HTTP://other/y"},
      {L"h:81/a", L"/z", true, L"HTTPS://h:81/z"},
      {L"https://h/a", L"", true, L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(network::RedirectTarget(c.current, c.location, c.https), c.expected) << Narrow(c.location);
  }
  EXPECT_TRUE(network::IsSameHost(L"https://H:1/a", L"HTTPS://h:1/b"));
  EXPECT_FALSE(network::IsSameHost(L"https://h:1/a", L"https://h:2/a"));
  EXPECT_EQ(network::WithoutAuthorizationHeader(L"A: 1\r\nauthorization : Bearer t\r\nB: 2\r\n"),
            L"A: 1\r\nB: 2\r\n");
}

TEST(NetTelemetry, PathsRequestTextAndJson) {
  const platform::CComInit com;  // as on the request's worker
  CNetTelemetry record;
  struct Case {
    const wchar_t* api;
    const wchar_t* path;
  } cases[] = {{L"/Tavro/P.PHP", L"/p.php"},
               {L"/dispatcher/FederatedSSO.do", L"/federatedsso.do"},
               {L"/foo/bar.php", nullptr}};
  for (const Case& c : cases) {
    record.m_strApi = c.api;
    const CNetTelemetry::CPathEntry* entry = record.FindPathFilter();
    EXPECT_EQ(entry ? std::wstring(entry->path.GetString()) : L"", c.path ? c.path : L"") << Narrow(c.api);
  }

  record.m_strApi = L"/p.php";
  record.m_strRequest = L"AT=GC&TYPE=KX";
  record.UpdateRequestInfo();
  EXPECT_EQ(record.m_strRequest, L"AT=GC;");
  record.m_strRequest = L"AT=GC";
  record.UpdateRequestInfo();
  EXPECT_EQ(record.m_strRequest, L"");

  record.m_strApi = L"/TVOService/XMLService";
  record.m_strApi.MakeLower();
  // A text that is no document leaves no request text, and no line.
  {
    const CTraceFile trace;
    record.m_strRequest = L"AT=GC&TYPE=KX";
    record.UpdateRequestInfo();
    EXPECT_EQ(record.m_strRequest, L"");
    EXPECT_FALSE(trace.Contains("US20484 CNetTelemetry::UpdateRequestInfo")) << trace.Text();
  }
  const CTraceFile trace;
  record.m_strRequest =
      L"<serv:message xmlns:serv=\"s\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><body>"
      L"<bodyContent xsi:type=\"java:com.tavro.service.binding.ep.A\"/>"
      L"<bodyContent xsi:type=\"java:com.tavro.service.binding.ep.B\"/></body></serv:message>";
  record.UpdateRequestInfo();
  EXPECT_EQ(std::wstring(record.m_strRequest.GetString()), L"ep.A;ep.B;");
  EXPECT_TRUE(trace.Contains(" US20484 CNetTelemetry::UpdateRequestInfo,m_strRequest=ep.A;ep.B;,\n"))
      << trace.Text();

  record.m_strFromObj = L"CHttpGet";
  record.m_strHost = L"h\"q";
  record.m_strTrackingID = L"a\\b\r\n\x01";
  record.m_dwHttpStatus = 200;
  Json::Value parsed;
  std::string errors;
  const std::string json = Narrow(record.FormatJson().GetString());
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  ASSERT_TRUE(reader->parse(json.data(), json.data() + json.size(), &parsed, &errors)) << json;
  EXPECT_EQ(parsed["host"].asString(), "h\"q");
  EXPECT_EQ(parsed["trackingID"].asString(), "a\\b\r\n\x01");
  EXPECT_EQ(parsed["httpStatus"].asInt(), 200);
  EXPECT_EQ(json.find("{\"fromObj\" : \"CHttpGet\", \"browser\" : 0, "), 0u) << json;

  // A record whose root handle never opened sends nothing and keeps its fields.
  record.SendTraceLog();
  EXPECT_EQ(record.m_dwHttpStatus, 200u);
}

TEST(ForceHttps, RewritesAnyUrlOfFiveOrMoreCharactersToHttps) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"h/x", L"h/x"},
      {L"a://", L"a://"},
      {L"http://h/x", L"HTTPS://h/x"},
      {L"HtTp://h/x", L"HTTPS://h/x"},
      {L"https://h/x", L"https://h/x"},
      {L"HTTPS://h/x", L"HTTPS://h/x"},
      {L"h:81/x", L"HTTPS://h:81/x"},
      {L"://h/x", L"HTTPS://://h/x"},
      {L"ftp://h/x", L"HTTPS://ftp://h/x"},
  };
  for (const auto& [url, sent] : cases) {
    EXPECT_EQ(KXNetwork::CTvoQL3URLObject::ForceHttpsUrl(url), sent) << Narrow(url);
  }
}

TEST(Stopwatch, FormatsMicroseconds) {
  const std::pair<int, const wchar_t*> cases[] = {
      {1000, L"1000 us"}, {1001, L"1.001 ms"}, {1000001, L"1.000 s"}};
  for (const auto& [us, text] : cases) {
    CStringEx out;
    CStopwatch::FormatMicroseconds(us, out);
    EXPECT_EQ(out, text);
  }
  const unsigned __int64 first = NowMilliseconds();
  EXPECT_GE(NowMilliseconds(), first);
}

}  // namespace
}  // namespace kx::test
