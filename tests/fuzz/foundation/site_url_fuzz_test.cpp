// Mutated site URLs, as hosts and replies give them, through the site-URL operations.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/crypto/encode_api.h"
#include "fuzz/engine/fuzz_engine.h"

namespace kx::fuzz {
namespace {

bool StartsWithHttps(const CStringEx& text) {
  return std::wstring(text.GetString()).rfind(L"https://", 0) == 0;
}

CTarget SiteUrlsTarget() {
  CTarget target;
  target.name = "site_urls";
  target.seeds = {"https://localhost:8443/acme", "http://127.0.0.1:8443/bravo/", "HTTPS://Acme.Tavro.Example",
                  "acme.tavro.example/acme", "ann.my.tavro.example", "  \\//acme.tavro.example//x/y.\t",
                  "https://[::1]:8443/site?x=1#f", "https://user:pw@host.example:99999/s",
                  // A site name of slashes only: joined to its server it is no site URL.
                  "ht//\r\n/"};
  target.tokens = {"https://", "http://", "//", "/", "\\", ".", ":", "@", "?", "#", ".my.", "[", "]", ":0"};
  target.run = [](const std::string& input) {
    const std::wstring url = WideText(input);
    CStringEx server = L"unchanged";
    CStringEx site = L"unchanged";
    const BOOL parsed = CEncodeApi::ParseSiteUrl(CStringEx(url.c_str()), server, site);
    KX_FUZZ_CHECK(!parsed || (server.GetLength() > 0 && site.GetLength() > 0), "TRUE without both parts");
    std::wstring wideServer;
    std::wstring wideSite;
    const BOOL parsedWide = CEncodeApi::ParseSiteUrl(url, wideServer, wideSite);
    KX_FUZZ_CHECK(parsed == parsedWide && wideServer == server.GetString() && wideSite == site.GetString(),
                  "the two forms of ParseSiteUrl disagree");
    // The outputs may be the input.
    CStringEx same(url.c_str());
    CStringEx other;
    CEncodeApi::ParseSiteUrl(same, same, other);

    CStringEx https(url.c_str());
    if (CEncodeApi::GetHttpsSiteUrl(https)) {
      KX_FUZZ_CHECK(parsed && StartsWithHttps(https), "GetHttpsSiteUrl gave no https URL");
    } else {
      KX_FUZZ_CHECK(!parsed && https == url.c_str(), "GetHttpsSiteUrl failed but changed the URL");
    }
    CStringEx normal(url.c_str());
    if (CEncodeApi::NormalizeHttpsUrl(normal))
      KX_FUZZ_CHECK(StartsWithHttps(normal), "normalised without https");
    CStringEx mySite;
    CEncodeApi::GetMySiteName(CStringEx(url.c_str()), mySite);
    CEncodeApi::HasUrlPath(CStringEx(url.c_str()));
    CStringEx made;
    // Any host makes a URL; it is the https URL of the server and site name whenever the two,
    // joined, still parse as a site URL (a site name of slashes alone does not).
    const CStringEx asHost(url.c_str());
    KX_FUZZ_CHECK(CEncodeApi::MakeHttpsSiteUrl(asHost, site, made) == (asHost.GetLength() > 0),
                  "MakeHttpsSiteUrl's result is not that of its host");
    CStringEx again(made);
    if (parsed && !StartsWithHttps(made))
      KX_FUZZ_CHECK(!CEncodeApi::GetHttpsSiteUrl(again), "MakeHttpsSiteUrl gave no https URL for a site URL");
    KX_FUZZ_CHECK(CEncodeApi::MakeHttpsSiteUrl(L"", site, made) == FALSE, "an empty host made a URL");
    CStringEx key;
    CEncodeApi::MakeSiteNameKey(CStringEx(url.c_str()), L"suffix", key);
    if (parsed) KX_FUZZ_CHECK(CEncodeApi::IsSameServer(url.c_str(), url.c_str()), "a server unlike itself");
    CStringEx host(url.c_str());
    CEncodeApi::GetHttpsHostUrl(host);
    CStringEx joined(url.c_str());
    CEncodeApi::JoinUrlPath(joined, url.c_str());
    CEncodeApi::JoinUrlPath(joined, nullptr);
  };
  return target;
}

TEST(Fuzz, SiteUrls) { RunTarget(SiteUrlsTarget()); }

}  // namespace
}  // namespace kx::fuzz
