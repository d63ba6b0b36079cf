// The blocking request object against the test site over HTTPS.
#include "network/http/tvo_ql3_url_object.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../../testbed/ql3res/version_text.h"
#include "http_test_support.h"
#include "platform/bstr.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

using KXNetwork::CTvoQL3URLObject;

class TvoQL3URLObjectTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(SiteOrigin().empty()) << "KX_SITE_URL is not set: run the tests through ./dev";
    SetCertModulePresent(true);
    SetVersionModulePresent(true);
    ForgetTrustedServers();
    ClearSiteScripts();
  }
  void TearDown() override {
    ForgetTrustedServers();
    ClearSiteScripts();
  }

  // One Get; the reply text.
  static std::wstring Post(const std::shared_ptr<CTvoQL3URLObject>& object, const std::wstring& url,
                           const std::wstring& body, int nMode) {
    EXPECT_EQ(object->Get(platform::CComBSTR(url.c_str()), platform::CComBSTR(body.c_str()), nMode), S_OK);
    BSTR reply = nullptr;
    object->GetResponse(&reply);
    std::wstring text = reply ? reply : L"";
    ::SysFreeString(reply);
    return text;
  }
  static std::wstring Post(const std::wstring& url, const std::wstring& body = L"AT=GC", int nMode = 0) {
    return Post(std::make_shared<CTvoQL3URLObject>(), url, body, nMode);
  }

  const std::wstring m_site = SiteOrigin();
};

TEST_F(TvoQL3URLObjectTest, PostsWithTheHeadersOfItsMode) {
  const std::string form = Narrow(Post(m_site + L"/probe/echo", L"AT=GC&trackingID=kx_given&n=\u00e4"));
  EXPECT_NE(form.find("\"method\":\"POST\""), std::string::npos) << form;
  EXPECT_NE(form.find("\"content-type\":\"application/x-www-form-urlencoded\""), std::string::npos) << form;
  EXPECT_NE(form.find("\"trackingid\":\"kx_given\""), std::string::npos) << form;
  EXPECT_NE(form.find(std::string("\"user-agent\":\"Tavro Quenlink Http Agent - Win/") +
                      Narrow(KX_QL3RES_VERSION_TEXT) + "\""),
            std::string::npos)
      << form;
  EXPECT_NE(form.find("\"body\":\"AT=GC&trackingID=kx_given&n=\xc3\xa4\""), std::string::npos) << form;

  const std::string soap = Narrow(Post(m_site + L"/probe/echo", L"<x/>", 3));
  EXPECT_NE(soap.find("\"soapaction\":\"urn:getStatus\""), std::string::npos) << soap;
  EXPECT_NE(soap.find("\"user-agent\":\"tavroQL\""), std::string::npos) << soap;

  auto object = std::make_shared<CTvoQL3URLObject>();
  object->SetRequestHeaders(platform::CComBSTR(L"X-Only: 1\r\n"));
  const std::string own = Narrow(Post(object, m_site + L"/probe/echo", L"a", 3));
  EXPECT_NE(own.find("\"x-only\":\"1\""), std::string::npos) << own;
  EXPECT_EQ(own.find("soapaction"), std::string::npos) << own;
  EXPECT_NE(own.find("\"trackingid\":\"kx_"), std::string::npos) << own;
  EXPECT_EQ(object->Get(platform::CComBSTR(m_site.c_str()), platform::CComBSTR(L""), 0), E_FAIL)
      << "one request per object until Abort";
}

struct ReplyCase {
  const char* name;
  std::string body;
  std::wstring expected;
};

TEST_F(TvoQL3URLObjectTest, RepliesBecomeXmlOnlyWhenTheyAreXml) {
  ASSERT_TRUE(AddSiteScript(
      R"({"match":{"path":"/probe/echo","query":{"xml":"1"}},"times":1,"reply":{"body":"<?xml version=\"1.0\"?><r><v>1</v></r>"}})"));
  const std::wstring xml = Post(m_site + L"/probe/echo?xml=1");
  EXPECT_EQ(xml.rfind(L"<?xml", 0), 0u) << Narrow(xml);
  EXPECT_NE(xml.find(L"<v>1</v>"), std::wstring::npos) << Narrow(xml);

  const ReplyCase cases[] = {
      {"json holding markup", R"({"message":"<b>x</b>"})", L"{\"message\":\"<b>x</b>\"}"},
      {"blanks only", " \r\n \r\n", L""},
      {"plain text", "  not xml \u00e4 ", L"not xml \u00e4"},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string json = R"({"match":{"path":"/probe/echo","query":{"case":"1"}},"times":1,"reply":{"body":")";
    for (char ch : c.body) {
      if (ch == '"' || ch == '\\') json += '\\';
      if (ch == '\r') {
        json += "\\r";
      } else if (ch == '\n') {
        json += "\\n";
      } else {
        json += ch;
      }
    }
    json += "\"}}";
    ASSERT_TRUE(AddSiteScript(json));
    EXPECT_EQ(Post(m_site + L"/probe/echo?case=1"), c.expected);
  }
}

TEST_F(TvoQL3URLObjectTest, RedirectsAndTheirLimit) {
  const std::string relative =
      Narrow(Post(m_site + L"/probe/redirect/302?to=/probe/echo%3Fu=https://evil.example/"));
  EXPECT_NE(relative.find("\"path\":\"/probe/echo\""), std::string::npos) << relative;
  EXPECT_NE(relative.find("\"method\":\"POST\""), std::string::npos) << relative;
  const std::string other = Narrow(Post(m_site + L"/probe/redirect/303?to=/probe/echo"));
  EXPECT_NE(other.find("\"method\":\"GET\""), std::string::npos) << other;
  EXPECT_NE(Narrow(Post(m_site + L"/probe/chain/9")).find("\"path\":\"/probe/chain/0\""), std::string::npos);
  EXPECT_TRUE(Post(m_site + L"/probe/chain/10").empty());
  // Without the forced scheme an http site URL would stay http; the site only speaks https.
  EXPECT_NE(Narrow(Post(L"http://" + ServerOf(m_site) + L"/probe/echo")).find("\"method\":\"POST\""),
            std::string::npos);
}

TEST_F(TvoQL3URLObjectTest, FailuresGiveAnEmptyReply) {
  EXPECT_TRUE(Post(L"https://127.0.0.1:1/probe/echo").empty());
  EXPECT_EQ(Narrow(Post(m_site + L"/probe/status/500")), "status 500") << "the body of any status";

  ASSERT_TRUE(AddSiteScript(R"({"match":{"path":"/probe/big"},"cutAfterBytes":5000,"times":1})"));
  EXPECT_TRUE(Post(m_site + L"/probe/big?bytes=100000").empty()) << "a cut reply is no reply";

  // Under a name of its own: the internet client keeps an accepted certificate per server for the
  // process, and the other suite checks the refusal under "localhost".
  const std::wstring origin = WithHost(UntrustedOrigin(), L"127.0.0.1");
  const std::wstring untrusted = origin + L"/probe/echo";
  SetCertModulePresent(false);
  EXPECT_TRUE(Post(untrusted).empty());
  SetCertModulePresent(true);
  EXPECT_TRUE(Post(untrusted).empty());
  TrustServer(ServerOf(origin), SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_CN_INVALID);
  EXPECT_NE(Narrow(Post(untrusted)).find("\"path\":\"/probe/echo\""), std::string::npos);
}

TEST_F(TvoQL3URLObjectTest, LargeAndSplitRepliesArriveWhole) {
  const std::wstring big = Post(m_site + L"/probe/big?bytes=3000000");
  ASSERT_EQ(big.size(), 3000000u);
  EXPECT_EQ(big.substr(2999990), L"yzABCDEFGH");
  EXPECT_EQ(Post(m_site + L"/probe/utf8"),
            std::wstring(2047, L'x') + L"\u20ac" + std::wstring(6141, L'y') + L"\u20ac" + L"z");
}

TEST_F(TvoQL3URLObjectTest, ATimedOutWorkerFinishesOnItsOwnObject) {
  ASSERT_TRUE(
      AddSiteScript(R"({"match":{"path":"/probe/echo","query":{"late":"1"}},"delayMs":10000,"times":1})"));
  const CTraceFile trace;
  auto object = std::make_shared<CTvoQL3URLObject>();
  object->put_Timeout(1);
  DWORD dwSeconds = 0;
  object->get_Timeout(&dwSeconds);
  EXPECT_EQ(dwSeconds, 1u);
  EXPECT_TRUE(Post(object, m_site + L"/probe/echo?late=1", L"a=b", 0).empty());
  HANDLE hWorker = nullptr;
  ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), object->GetThreadHandle(), ::GetCurrentProcess(),
                                &hWorker, SYNCHRONIZE, FALSE, 0));
  EXPECT_EQ(::WaitForSingleObject(hWorker, 0), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the caller returned while the worker still waits for the late reply";
  const std::weak_ptr<CTvoQL3URLObject> weak = object;
  object.reset();
  EXPECT_FALSE(weak.expired()) << "the worker holds the object";
  ASSERT_EQ(::WaitForSingleObject(hWorker, 30000), WAIT_OBJECT_0);
  ::CloseHandle(hWorker);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(trace.Contains("--> KXNetwork::CTvoQL3URLObject::CTvoQL3URLObject \n"));
  EXPECT_TRUE(trace.Contains("--> CTvoQL3URLObject::~CTvoQL3URLObject()\n \n"));
}

TEST_F(TvoQL3URLObjectTest, AReplysTrackingIdIsTracedWholeUnlessItIsTheHeadersOwnName) {
  const struct Case {
    const char* name;
    std::string value;
    bool traced;
  } cases[] = {
      {"longer than the first buffer", "srv-" + std::string(3000, 'v'), true},
      {"the header's name in other letters", "TRACKINGID", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(AddSiteScript(R"({"match":{"path":"/probe/tid"},"times":1,"reply":{"status":200,"headers":{)"
                              R"("trackingID":")" +
                              c.value + R"("},"body":"ok"}})"));
    const CTraceFile trace;
    EXPECT_EQ(Post(m_site + L"/probe/tid"), L"ok");
    EXPECT_EQ(trace.Contains("CTvoQL3URLObject::StartGet: trackingID:"), c.traced);
    if (c.traced) {
      EXPECT_TRUE(
          trace.Contains(" CTvoQL3URLObject::StartGet: trackingID:,strHead.c_str()=" + c.value + ",\n"));
    }
  }
}

}  // namespace
}  // namespace kx::test
