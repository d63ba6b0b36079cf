// CHttpGet's synchronous road (Open, WriteSimple, Read) against the test site over HTTPS: it
// follows redirects by the same rules as the worker.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "http_test_support.h"
#include "network/http/http_get.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

struct CReleaseRequest {
  void operator()(CHttpGet* pGet) const { pGet->Release(); }
};

struct CSyncResult {
  BOOL bWritten = FALSE;
  DWORD dwStatus = 0;
  std::string reply;
};

// One exchange as the XML client makes it: Open with the verb, WriteSimple, Read.
CSyncResult Exchange(const std::wstring& url, const std::string& body, const wchar_t* verb,
                     const wchar_t* extraHeaders = nullptr) {
  const std::unique_ptr<CHttpGet, CReleaseRequest> request(new CHttpGet());
  request->SetContentMode(2);
  if (extraHeaders) request->m_strHeaders = extraHeaders;
  CSyncResult result;
  if (!request->Open(url.c_str(), nullptr, nullptr, verb)) return result;
  result.bWritten = request->WriteSimple(body.data(), static_cast<DWORD>(body.size()));
  result.dwStatus = request->m_dwStatus;
  CStringEx reply;
  request->Read(reply);
  result.reply = Narrow(reply.GetString());
  return result;
}

// The location as a query value of the redirect page.
std::wstring Escaped(std::wstring to) {
  for (size_t at = 0; (at = to.find(L'?', at)) != std::wstring::npos;) to.replace(at, 1, L"%3F");
  for (size_t at = 0; (at = to.find(L'&', at)) != std::wstring::npos;) to.replace(at, 1, L"%26");
  return to;
}

class HttpGetSyncTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(SiteOrigin().empty()) << "KX_SITE_URL is not set: run the tests through ./dev";
    SetCertModulePresent(true);
    ForgetTrustedServers();
    ClearSiteScripts();
  }
  void TearDown() override { ClearSiteScripts(); }
  const std::wstring m_site = SiteOrigin();
};

TEST_F(HttpGetSyncTest, RedirectsAreFollowedByTheirStatusRules) {
  struct Case {
    const char* name;
    int status;
    std::wstring to;
    const char* method;
    bool bodyKept;
  };
  const Case cases[] = {
      {"302 relative keeps POST", 302, L"/probe/echo?n=1", "POST", true},
      {"307 keeps POST", 307, L"/probe/echo?n=2", "POST", true},
      {"308 keeps POST", 308, L"/probe/echo?n=3", "POST", true},
      {"303 continues with GET", 303, L"/probe/echo?n=4", "GET", false},
      {"301 turns POST into GET", 301, L"/probe/echo?n=5", "GET", false},
      {"http is forced to https", 302, L"http://" + ServerOf(m_site) + L"/probe/echo?n=6", "POST", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CSyncResult result = Exchange(
        m_site + L"/probe/redirect/" + std::to_wstring(c.status) + L"?to=" + Escaped(c.to), "k=v", L"POST");
    EXPECT_TRUE(result.bWritten);
    EXPECT_EQ(result.dwStatus, 200u);
    EXPECT_NE(result.reply.find(std::string("\"method\":\"") + c.method + "\""), std::string::npos)
        << result.reply;
    EXPECT_EQ(result.reply.find("\"body\":\"k=v\"") != std::string::npos, c.bodyKept) << result.reply;
    EXPECT_NE(result.reply.find("\"path\":\"/probe/echo\""), std::string::npos) << result.reply;
  }
}

TEST_F(HttpGetSyncTest, AuthorizationStaysWithItsHost) {
  const wchar_t* headers = L"Authorization: Bearer secret-token\r\n";
  const std::wstring other = WithHost(m_site, L"127.0.0.2") + L"/probe/echo";
  const CSyncResult away = Exchange(m_site + L"/probe/redirect/302?to=" + other, "a", L"POST", headers);
  EXPECT_NE(away.reply.find("\"host\":\"127.0.0.2:"), std::string::npos) << away.reply;
  EXPECT_EQ(away.reply.find("secret-token"), std::string::npos) << away.reply;

  const CSyncResult home = Exchange(m_site + L"/probe/redirect/302?to=/probe/echo", "a", L"POST", headers);
  EXPECT_NE(home.reply.find("\"authorization\":\"Bearer secret-token\""), std::string::npos) << home.reply;
}

TEST_F(HttpGetSyncTest, RedirectsEndAfterTenPasses) {
  const CSyncResult nine = Exchange(m_site + L"/probe/chain/9", "", L"GET");
  EXPECT_TRUE(nine.bWritten);
  EXPECT_NE(nine.reply.find("\"path\":\"/probe/chain/0\""), std::string::npos) << nine.reply;

  const CSyncResult ten = Exchange(m_site + L"/probe/chain/10", "", L"GET");
  EXPECT_FALSE(ten.bWritten);
  EXPECT_EQ(ten.dwStatus, 302u);
}

}  // namespace
}  // namespace kx::test
