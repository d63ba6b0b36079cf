#include <gtest/gtest.h>

#include <string>

#include "foundation/crypto/encode_api.h"

namespace {

std::wstring Text(const CStringEx& s) { return s.GetString(); }

struct ParseCase {
  const wchar_t* url;
  const wchar_t* server;
  const wchar_t* siteName;
  BOOL ok;
};

class ParseSiteUrlTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseSiteUrlTest, SplitsServerAndSiteName) {
  const ParseCase& c = GetParam();
  CStringEx server(L"old"), siteName(L"old");
  EXPECT_EQ(CEncodeApi::ParseSiteUrl(CStringEx(c.url), server, siteName), c.ok);
  EXPECT_EQ(Text(server), c.server);
  EXPECT_EQ(Text(siteName), c.siteName);

  std::wstring wServer = L"old", wSiteName = L"old";
  EXPECT_EQ(CEncodeApi::ParseSiteUrl(std::wstring(c.url), wServer, wSiteName), c.ok);
  EXPECT_EQ(wServer, c.server);
  EXPECT_EQ(wSiteName, c.siteName);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ParseSiteUrlTest,
    testing::Values(ParseCase{L"https://localhost:8443/acme", L"localhost:8443", L"acme", TRUE},
                    ParseCase{L"HTTPS://Host.Example/Acme", L"Host.Example", L"Acme", TRUE},
                    ParseCase{L"HtTp://host.example/acme", L"host.example", L"acme", TRUE},
                    ParseCase{L"host.example/acme", L"host.example", L"acme", TRUE},
                    ParseCase{L"acme.host.example", L"acme.host.example", L"acme", TRUE},
                    ParseCase{L"https://acme.host.example/", L"acme.host.example", L"acme", TRUE},
                    ParseCase{L"localhost", L"localhost", L"", FALSE},
                    ParseCase{L"https://localhost:8443", L"localhost:8443", L"", FALSE},
                    ParseCase{L"https://localhost:8443/acme/", L"localhost:8443", L"acme", TRUE},
                    ParseCase{L"https://localhost:8443/acme///", L"localhost:8443", L"acme", TRUE},
                    ParseCase{L"  https://localhost:8443/acme/  \t", L"localhost:8443", L"acme", TRUE},
                    ParseCase{L"https://localhost:8443/ acme ", L"localhost:8443", L"acme", TRUE},
                    ParseCase{L"https://localhost:8443/acme/east", L"localhost:8443", L"acme/east", TRUE},
                    ParseCase{L"https://host.example/acme /", L"host.example", L"acme", TRUE},
                    ParseCase{L".example", L".example", L"", FALSE},
                    ParseCase{L"https://", L"https:", L"", FALSE},  // the slashes are trimmed first
                    ParseCase{L"https:///acme", L"", L"acme", FALSE}, ParseCase{L"", L"", L"", FALSE}));

TEST(SiteUrl, ParseMayWriteItsOutputsOverItsInput) {
  CStringEx url(L"https://localhost:8443/acme"), siteName;
  EXPECT_TRUE(CEncodeApi::ParseSiteUrl(url, url, siteName));
  EXPECT_EQ(Text(url), L"localhost:8443");
  EXPECT_EQ(Text(siteName), L"acme");
}

TEST(SiteUrl, HttpsSiteUrlIsSchemeServerAndSiteName) {
  CStringEx url(L" HTTP://localhost:8443/acme/ ");
  EXPECT_TRUE(CEncodeApi::GetHttpsSiteUrl(url));
  EXPECT_EQ(Text(url), L"https://localhost:8443/acme");

  CStringEx host(L"acme.host.example");
  EXPECT_TRUE(CEncodeApi::GetHttpsSiteUrl(host));
  EXPECT_EQ(Text(host), L"https://acme.host.example/acme");

  for (const wchar_t* unusable : {L"", L"https://", L"localhost", L"https:///acme"}) {
    CStringEx text(unusable);
    EXPECT_FALSE(CEncodeApi::GetHttpsSiteUrl(text)) << unusable;
    EXPECT_EQ(Text(text), unusable);
  }
}

TEST(SiteUrl, MySiteNameTakesTheFirstTwoLabelsOfPersonalSiteHosts) {
  struct Case {
    const wchar_t* host;
    BOOL ok;
    const wchar_t* siteName;
  } cases[] = {
      {L"jane.my.host.example", TRUE, L"jane.my"},
      {L"jane.mysite.example", TRUE, L"jane.mysite"},
      {L"jane..my.example", FALSE, L"unchanged"},  // the second label is empty
      {L"jane.my", FALSE, L"unchanged"},           // only two labels
      {L"jane.My.host.example", FALSE, L"unchanged"},
      {L"acme.host.example", FALSE, L"unchanged"},
      {L"", FALSE, L"unchanged"},
  };
  for (const Case& c : cases) {
    CStringEx siteName(L"unchanged");
    EXPECT_EQ(CEncodeApi::GetMySiteName(CStringEx(c.host), siteName), c.ok) << c.host;
    EXPECT_EQ(Text(siteName), c.siteName) << c.host;
  }
}

TEST(SiteUrl, NormalizeHttpsUrlTrimsAndSetsTheScheme) {
  struct Case {
    const wchar_t* url;
    BOOL ok;
    const wchar_t* result;
  } cases[] = {
      {L"host.example", TRUE, L"https://host.example"},
      {L" ..HTTP://host.example/acme/\\. ", TRUE, L"https://host.example/acme"},
      {L"http://host.example", TRUE, L"https://host.example"},
      {L"https://host.example/acme", TRUE, L"https://host.example/acme"},
      {L"localhost", FALSE, L"localhost"},
      {L"a.", FALSE, L"a."},
      {L"", FALSE, L""},
  };
  for (const Case& c : cases) {
    CStringEx url(c.url);
    EXPECT_EQ(CEncodeApi::NormalizeHttpsUrl(url), c.ok) << c.url;
    EXPECT_EQ(Text(url), c.result) << c.url;
  }
}

TEST(SiteUrl, HasUrlPathLooksPastTheSchemeAndStraySeparators) {
  EXPECT_TRUE(CEncodeApi::HasUrlPath(CStringEx(L"https://host.example/acme")));
  EXPECT_TRUE(CEncodeApi::HasUrlPath(CStringEx(L"host.example/acme")));
  EXPECT_FALSE(CEncodeApi::HasUrlPath(CStringEx(L"https://host.example/")));
  EXPECT_FALSE(CEncodeApi::HasUrlPath(CStringEx(L"https://host.example\\. ")));
  EXPECT_FALSE(CEncodeApi::HasUrlPath(CStringEx(L"host.example")));
  EXPECT_FALSE(CEncodeApi::HasUrlPath(CStringEx(L"")));
}

TEST(SiteUrl, MakeHttpsSiteUrlJoinsTheHostsServerAndTheSiteName) {
  CStringEx out(L"unchanged");
  EXPECT_TRUE(
      CEncodeApi::MakeHttpsSiteUrl(CStringEx(L"http://localhost:8443/other"), CStringEx(L"acme"), out));
  EXPECT_EQ(Text(out), L"https://localhost:8443/acme");
  EXPECT_TRUE(CEncodeApi::MakeHttpsSiteUrl(CStringEx(L"localhost:8443/acme"), CStringEx(), out));
  EXPECT_EQ(Text(out), L"https://localhost:8443/acme");
  // A host that gives no site URL is kept as it is.
  EXPECT_TRUE(CEncodeApi::MakeHttpsSiteUrl(CStringEx(L"localhost"), CStringEx(), out));
  EXPECT_EQ(Text(out), L"localhost");

  CStringEx unchanged(L"unchanged");
  EXPECT_FALSE(CEncodeApi::MakeHttpsSiteUrl(CStringEx(), CStringEx(L"acme"), unchanged));
  EXPECT_EQ(Text(unchanged), L"unchanged");

  CStringEx siteName(L"acme");  // output and input may be one object
  EXPECT_TRUE(CEncodeApi::MakeHttpsSiteUrl(CStringEx(L"localhost:8443"), siteName, siteName));
  EXPECT_EQ(Text(siteName), L"https://localhost:8443/acme");
}

TEST(SiteUrl, SiteNameKeyIsSiteNameAndSuffix) {
  CStringEx key(L"unchanged");
  CEncodeApi::MakeSiteNameKey(CStringEx(L"https://localhost:8443/acme"), CStringEx(L"token"), key);
  EXPECT_EQ(Text(key), L"acme_token");
  CEncodeApi::MakeSiteNameKey(CStringEx(L"localhost"), CStringEx(L"token"), key);
  EXPECT_EQ(Text(key), L"acme_token");
}

TEST(SiteUrl, SameServerComparesServersIgnoringCase) {
  EXPECT_TRUE(CEncodeApi::IsSameServer(L"https://LocalHost:8443/acme", L"localhost:8443/other"));
  EXPECT_TRUE(CEncodeApi::IsSameServer(L"localhost", L"http://localhost/"));
  EXPECT_FALSE(CEncodeApi::IsSameServer(L"https://localhost:8443/acme", L"https://localhost:8444/acme"));
  EXPECT_FALSE(CEncodeApi::IsSameServer(L"https://127.0.0.1/acme", L"https://127.0.0.2/acme"));
  EXPECT_FALSE(CEncodeApi::IsSameServer(L"", L""));
  EXPECT_FALSE(CEncodeApi::IsSameServer(nullptr, nullptr));
  EXPECT_FALSE(CEncodeApi::IsSameServer(L"https:///acme", L"https:///acme"));
}

TEST(SiteUrl, HttpsHostUrlDropsThePath) {
  struct Case {
    const wchar_t* url;
    const wchar_t* result;
  } cases[] = {
      {L"http://localhost:8443/acme/x", L"https://localhost:8443"},
      {L"HTTPS://localhost", L"https://localhost"},
      {L" localhost /acme", L"https://localhost"},
      {L"https:///acme", L"https:///acme"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    CStringEx url(c.url);
    CEncodeApi::GetHttpsHostUrl(url);
    EXPECT_EQ(Text(url), c.result) << c.url;
  }
}

TEST(SiteUrl, JoinUrlPathLeavesOneSlash) {
  struct Case {
    const wchar_t* base;
    const wchar_t* part;
    const wchar_t* result;
  } cases[] = {
      {L"https://localhost/acme/", L"/dispatcher/x.do", L"https://localhost/acme/dispatcher/x.do"},
      {L"https://localhost/acme \\", L" \\/x", L"https://localhost/acme/x"},
      {L"https://localhost", L"x", L"https://localhost/x"},
      {L"https://localhost", nullptr, L"https://localhost/"},
  };
  for (const Case& c : cases) {
    CStringEx base(c.base);
    CEncodeApi::JoinUrlPath(base, c.part);
    EXPECT_EQ(Text(base), c.result) << c.base;
  }
}

}  // namespace
