// CHttpGet against the test site over HTTPS: what goes on the wire, redirects, failures, time-out
// and the object's end.
#include "network/http/http_get.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "../../../testbed/ql3res/version_text.h"
#include "http_test_support.h"
#include "plain_http_server.h"
#include "support/fixtures.h"
#include "support/refuse_window_class.h"

namespace kx::test {
namespace {

class HttpGetTest : public testing::Test {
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
  const std::wstring m_site = SiteOrigin();
};

TEST_F(HttpGetTest, GetAndPostCarryTheModulesHeadersAndReachTheClientOnBothThreads) {
  CRequestResult get = RunRequest(m_site + L"/probe/echo?x=1");
  const std::string echo = Narrow(get.reply);
  EXPECT_EQ(get.dwStatus, 200u);
  EXPECT_NE(echo.find("\"method\":\"GET\""), std::string::npos) << echo;
  EXPECT_NE(echo.find("\"trackingid\":\"kx_"), std::string::npos) << echo;
  EXPECT_NE(echo.find(std::string("\"user-agent\":\"Tavro KX Application Http Agent - Win/") +
                      Narrow(KX_QL3RES_VERSION_TEXT) + "\""),
            std::string::npos)
      << echo;
  // Content mode 0 sends the form lines with every request, a GET too.
  EXPECT_NE(echo.find("\"content-type\":\"application/x-www-form-urlencoded\""), std::string::npos) << echo;
  // The fields set right after construction reach the worker, however fast the reply.
  EXPECT_EQ(get.parseCount, 1u);
  EXPECT_TRUE(get.parsedOnWorker);
  EXPECT_EQ(get.parsed, get.reply);

  CRequestResult post = RunRequest(m_site + L"/probe/echo", "AT=GC&TYPE=KX&name=\xc3\xa4", nullptr, 2);
  const std::string posted = Narrow(post.reply);
  EXPECT_NE(posted.find("\"method\":\"POST\""), std::string::npos) << posted;
  EXPECT_NE(posted.find("\"body\":\"AT=GC&TYPE=KX&name=\xc3\xa4\""), std::string::npos) << posted;
  EXPECT_EQ(posted.find("content-type"), std::string::npos) << "mode 2 sends the client's headers only";

  CRequestResult own = RunRequest(m_site + L"/probe/echo", "a=b", L"X-Probe: 7\r\n", 1);
  EXPECT_NE(Narrow(own.reply).find("\"x-probe\":\"7\""), std::string::npos) << Narrow(own.reply);
}

struct RedirectCase {
  const char* name;
  int status;
  std::wstring to;  // after the origin, or a whole URL
  const char* method;
  bool bodyKept;
};

TEST_F(HttpGetTest, RedirectsAreResolvedHereAndFollowedByTheirStatusRules) {
  const std::wstring httpOrigin = L"http://" + ServerOf(m_site);
  const RedirectCase cases[] = {
      {"302 relative keeps POST", 302, L"/probe/echo?n=1", "POST", true},
      {"307 keeps POST", 307, L"/probe/echo?n=2", "POST", true},
      {"308 keeps POST", 308, L"/probe/echo?n=3", "POST", true},
      {"303 continues with GET", 303, L"/probe/echo?n=4", "GET", false},
      {"301 turns POST into GET", 301, L"/probe/echo?n=5", "GET", false},
      {"a URL in the query stays a query", 302, L"/probe/echo?u=https://evil.example/", "POST", true},
      {"http is forced to https", 302, httpOrigin + L"/probe/echo?n=6", "POST", true},
  };
  for (const RedirectCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring to = c.to;
    for (size_t at = 0; (at = to.find(L'?', at)) != std::wstring::npos;) to.replace(at, 1, L"%3F");
    for (size_t at = 0; (at = to.find(L'&', at)) != std::wstring::npos;) to.replace(at, 1, L"%26");
    const CRequestResult result = RunRequest(
        m_site + L"/probe/redirect/" + std::to_wstring(c.status) + L"?to=" + to, "k=v", nullptr, 2);
    const std::string echo = Narrow(result.reply);
    ASSERT_EQ(result.dwStatus, 200u) << echo;
    EXPECT_NE(echo.find(std::string("\"method\":\"") + c.method + "\""), std::string::npos) << echo;
    EXPECT_EQ(echo.find("\"body\":\"k=v\"") != std::string::npos, c.bodyKept) << echo;
    EXPECT_NE(echo.find("\"path\":\"/probe/echo\""), std::string::npos) << echo;
  }
}

TEST_F(HttpGetTest, AuthorizationStaysWithItsHost) {
  const std::wstring other = WithHost(m_site, L"127.0.0.2") + L"/probe/echo";
  const wchar_t* headers = L"Authorization: Bearer secret-token\r\n";
  const CRequestResult away = RunRequest(m_site + L"/probe/redirect/302?to=" + other, {}, headers, 2);
  EXPECT_NE(Narrow(away.reply).find("\"host\":\"127.0.0.2:"), std::string::npos) << Narrow(away.reply);
  EXPECT_EQ(Narrow(away.reply).find("secret-token"), std::string::npos) << Narrow(away.reply);

  const CRequestResult home = RunRequest(m_site + L"/probe/redirect/302?to=/probe/echo", {}, headers, 2);
  EXPECT_NE(Narrow(home.reply).find("\"authorization\":\"Bearer secret-token\""), std::string::npos);
}

TEST_F(HttpGetTest, RedirectsEndAfterTenPasses) {
  const CRequestResult nine = RunRequest(m_site + L"/probe/chain/9");
  EXPECT_EQ(nine.dwStatus, 200u);
  EXPECT_NE(Narrow(nine.reply).find("\"path\":\"/probe/chain/0\""), std::string::npos);

  const CRequestResult ten = RunRequest(m_site + L"/probe/chain/10");
  EXPECT_EQ(ten.dwStatus, 302u);
  EXPECT_TRUE(ten.reply.empty());
}

TEST_F(HttpGetTest, FailuresGiveAnEmptyReplyAndTheirCode) {
  struct Case {
    const char* name;
    std::wstring url;
    DWORD status;
  } cases[] = {
      {"server error", m_site + L"/probe/status/500", 500},
      {"authentication without a dialog", m_site + L"/probe/auth", 401},
      {"refused connection", L"https://127.0.0.1:1/probe/echo", ERROR_INTERNET_CANNOT_CONNECT},
      {"untrusted certificate", UntrustedOrigin() + L"/probe/echo", ERROR_INTERNET_INVALID_CA},
      {"unknown scheme", L"gopher://localhost/x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CRequestResult result = RunRequest(c.url);
    EXPECT_EQ(result.dwStatus, c.status);
    EXPECT_TRUE(result.reply.empty()) << Narrow(result.reply);
  }
}

// Plain HTTP, which the TLS site cannot take: URLs without a scheme.
constexpr char kPlainReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nplain";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// One GET of url (host and port of the server, no scheme) + path, and what the server saw.
void ExpectPlainGet(const CPlainHttpServer& server, const std::wstring& hostAndPort) {
  const CRequestResult result = RunRequest(hostAndPort + L"/probe/x?y=1");
  EXPECT_EQ(result.dwStatus, 200u);
  EXPECT_EQ(result.reply, L"plain");
  const std::vector<std::string> heads = server.Heads();
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].rfind("GET /probe/x?y=1 HTTP/1.1\r\n", 0), 0u) << heads[0];
  EXPECT_NE(Lower(heads[0]).find("\r\nhost: " + Narrow(hostAndPort)), std::string::npos) << heads[0];
}

TEST_F(HttpGetTest, AUrlWithoutSchemeIsPlainHttpToTheHostPortAndPathItNames) {
  const CPlainHttpServer server("127.0.0.1", 0, kPlainReply);
  ASSERT_TRUE(server.Ready());
  ExpectPlainGet(server, L"127.0.0.1:" + std::to_wstring(server.Port()));
}

TEST_F(HttpGetTest, AUrlWithoutSchemeOrPortGoesToTheDefaultHttpPort) {
  const CPlainHttpServer server("127.0.0.1", INTERNET_DEFAULT_HTTP_PORT, kPlainReply);
  if (!server.Ready()) GTEST_SKIP() << "port 80 of the loopback address cannot be had by this user";
  ExpectPlainGet(server, L"127.0.0.1");
}

TEST_F(HttpGetTest, AnUntrustedCertificateIsAcceptedOnlyThroughTheCertificateModule) {
  // Refused first: once accepted, the internet client keeps the server's connection open.
  const std::wstring url = UntrustedOrigin() + L"/probe/echo";
  TrustServer(ServerOf(UntrustedOrigin()), SECURITY_FLAG_IGNORE_UNKNOWN_CA);
  SetCertModulePresent(false);
  const CRequestResult refused = RunRequest(url);
  EXPECT_EQ(refused.dwStatus, static_cast<DWORD>(ERROR_INTERNET_INVALID_CA));
  EXPECT_TRUE(refused.reply.empty());

  SetCertModulePresent(true);
  const CRequestResult accepted = RunRequest(url);
  EXPECT_EQ(accepted.dwStatus, 200u);
  EXPECT_NE(Narrow(accepted.reply).find("\"path\":\"/probe/echo\""), std::string::npos);
}

TEST_F(HttpGetTest, LargeAndSplitRepliesArriveWhole) {
  const CRequestResult big = RunRequest(m_site + L"/probe/big?bytes=5000000");
  ASSERT_EQ(big.reply.size(), 5000000u);
  const std::wstring pattern = L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ<>&\"'\n";
  for (size_t i : {size_t{0}, size_t{8191}, size_t{8192}, size_t{4999999}}) {
    EXPECT_EQ(big.reply[i], pattern[i % pattern.size()]) << i;
  }
  const CRequestResult split = RunRequest(m_site + L"/probe/utf8");
  EXPECT_EQ(split.reply, std::wstring(2047, L'x') + L"\u20ac" + std::wstring(6141, L'y') + L"\u20ac" + L"z");
}

TEST_F(HttpGetTest, AReplyCutOffIsNoReply) {
  ASSERT_TRUE(AddSiteScript(R"({"match":{"path":"/probe/big"},"cutAfterBytes":20000,"times":1})"));
  const CRequestResult cut = RunRequest(m_site + L"/probe/big?bytes=100000");
  EXPECT_TRUE(cut.reply.empty()) << cut.reply.size();
  EXPECT_EQ(cut.parseCount, 1u);
  EXPECT_TRUE(cut.parsed.empty());
}

// Drives the request's own timer: its window gets the ticks that the system would send.
void Tick(CHttpGet& request, int count) {
  for (int i = 0; i < count; ++i) ::SendMessageW(request.GetTimerWindow(), WM_TIMER, CHttpGet::kTimerId, 0);
}

TEST_F(HttpGetTest, TimeOutHandsOverOnceAndTheLateWorkerNeverParses) {
  ASSERT_TRUE(
      AddSiteScript(R"({"match":{"path":"/probe/echo","query":{"late":"1"}},"delayMs":1500,"times":1})"));
  CTraceFile trace;
  CRecordingSink sink;
  int record = 0;
  auto* request = new CHttpGet(&sink, nullptr, (m_site + L"/probe/echo?late=1").c_str(), nullptr, nullptr,
                               nullptr, 0, TRUE, 0, nullptr);
  request->m_pParam = &record;
  const HWND hTimerWnd = request->GetTimerWindow();
  Tick(*request, 1);  // starts the worker
  HANDLE hWorker = nullptr;
  ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), request->GetThreadHandle(), ::GetCurrentProcess(),
                                &hWorker, SYNCHRONIZE, FALSE, 0));
  Tick(*request, CHttpGet::kTimeoutTicks - 1);
  ASSERT_EQ(sink.opened.size(), 1u);
  EXPECT_EQ(sink.opened.front(), L"1 MINUTE TIME OUT");
  Tick(*request, 5);
  EXPECT_EQ(sink.opened.size(), 1u);

  // The late reply comes; the worker ends without parsing into the completed record.
  ASSERT_EQ(::WaitForSingleObject(hWorker, 30000), WAIT_OBJECT_0);
  ::CloseHandle(hWorker);
  EXPECT_EQ(sink.ParseCount(), 0u);
  request->Release();
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hTimerWnd); }));
  EXPECT_TRUE(trace.Contains("--> KX32.9_TM_0003 CHttpGet::~CHttpGet this="));
  EXPECT_EQ(sink.opened.size(), 1u);
}

TEST_F(HttpGetTest, ACancelledOrReleasedRequestNeverParsesNorOpens) {
  // Cancelled before the worker starts: OnOpened still, DoParse never.
  {
    CRecordingSink sink;
    int record = 0;
    auto* request = new CHttpGet(&sink, nullptr, (m_site + L"/probe/echo").c_str(), nullptr, nullptr, nullptr,
                                 0, TRUE, 0, nullptr);
    request->m_pParam = &record;
    request->m_pParam = nullptr;
    sink.fnOnOpened = [](IHttpGet* pRequest) { pRequest->Release(); };
    ASSERT_TRUE(PumpUntilSignalled(sink.hOpened));
    EXPECT_EQ(sink.ParseCount(), 0u);
    EXPECT_FALSE(sink.opened.front().empty());
  }
  // Released while the reply is on its way: the sink may go at once; the object ends later on
  // this thread, with its window.
  ASSERT_TRUE(
      AddSiteScript(R"({"match":{"path":"/probe/echo","query":{"slow":"1"}},"delayMs":800,"times":1})"));
  auto sink = std::make_unique<CRecordingSink>();
  int record = 0;
  auto* request = new CHttpGet(sink.get(), nullptr, (m_site + L"/probe/echo?slow=1").c_str(), nullptr,
                               nullptr, nullptr, 0, TRUE, 0, nullptr);
  request->m_pParam = &record;
  const HWND hTimerWnd = request->GetTimerWindow();
  Tick(*request, 1);
  HANDLE hWorker = nullptr;
  ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), request->GetThreadHandle(), ::GetCurrentProcess(),
                                &hWorker, SYNCHRONIZE, FALSE, 0));
  request->Release();
  sink.reset();
  ASSERT_EQ(::WaitForSingleObject(hWorker, 30000), WAIT_OBJECT_0);
  ::CloseHandle(hWorker);
  EXPECT_TRUE(::IsWindow(hTimerWnd)) << "the worker left the deletion to the window's own thread";
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hTimerWnd); }));
}

TEST_F(HttpGetTest, ReleasingInsideOnOpenedEndsTheRequestAfterItsTick) {
  CTraceFile trace;
  CRecordingSink sink;
  auto* request = new CHttpGet(&sink, nullptr, (m_site + L"/probe/echo").c_str(), nullptr, nullptr, nullptr,
                               0, TRUE, 0, nullptr);
  const HWND hTimerWnd = request->GetTimerWindow();
  bool bAliveAfterRelease = false;
  sink.fnOnOpened = [&](IHttpGet* pRequest) {
    pRequest->Release();
    bAliveAfterRelease = ::IsWindow(hTimerWnd) != FALSE;
  };
  ASSERT_TRUE(PumpUntilSignalled(sink.hOpened));
  EXPECT_TRUE(bAliveAfterRelease);
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hTimerWnd); }));
  EXPECT_TRUE(trace.Contains("--> KX32.9_TM_0003 CHttpGet::CHttpGet1 this="));
  EXPECT_TRUE(trace.Contains("--> KX32.9_TM_0003 CHttpGet::~CHttpGet this="));
  EXPECT_TRUE(trace.Contains("<-- KX32.9_TM_0003 CHttpGet::~CHttpGet \n"));
}

TEST_F(HttpGetTest, ReleasingInsideOnOpenedWithoutItsReaperEndsTheRequestAfterItsTick) {
  CTraceFile trace;
  CRecordingSink sink;
  auto* request = new CHttpGet(&sink, nullptr, (m_site + L"/probe/echo").c_str(), nullptr, nullptr, nullptr,
                               0, TRUE, 0, nullptr);
  const HWND hTimerWnd = request->GetTimerWindow();
  bool bAliveAfterRelease = false;
  sink.fnOnOpened = [&](IHttpGet* pRequest) {
    // The request's reaper window goes, so the release cannot hand the deletion to it.
    const HWND hReaper = ::FindWindowExW(HWND_MESSAGE, nullptr, L"KxHttpGetReaper", nullptr);
    ASSERT_NE(hReaper, nullptr);
    ASSERT_TRUE(::DestroyWindow(hReaper));
    pRequest->Release();
    bAliveAfterRelease = ::IsWindow(hTimerWnd) != FALSE;
  };
  ASSERT_TRUE(PumpUntilSignalled(sink.hOpened));
  EXPECT_TRUE(bAliveAfterRelease) << "the request was deleted inside its own tick";
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hTimerWnd); }));
  EXPECT_TRUE(trace.Contains("<-- KX32.9_TM_0003 CHttpGet::~CHttpGet \n"));
}

TEST_F(HttpGetTest, ARequestWhoseWindowsCannotBeMadeIsNotSent) {
  for (const wchar_t* windowClass : {L"MyTimerModule", L"KxHttpGetReaper"}) {
    SCOPED_TRACE(Narrow(windowClass));
    CTraceFile trace;
    CRecordingSink sink;
    CHttpGet* request = nullptr;
    {
      CRefuseWindowClass refuse(windowClass);
      ASSERT_TRUE(refuse.IsActive());
      request = new CHttpGet(&sink, nullptr, (m_site + L"/probe/echo").c_str(), nullptr, nullptr, nullptr, 0,
                             TRUE, 0, nullptr);
      EXPECT_EQ(refuse.Refused(), 1);
    }
    EXPECT_FALSE(request->Started());
    // Nothing is under way that could answer: no worker, no ticks.
    EXPECT_TRUE(PumpPending());
    EXPECT_EQ(request->GetThreadHandle(), nullptr);
    request->Release();
    ASSERT_TRUE(PumpUntil([&] { return trace.Contains("<-- KX32.9_TM_0003 CHttpGet::~CHttpGet \n"); }));
    EXPECT_TRUE(sink.opened.empty());
    EXPECT_EQ(sink.ParseCount(), 0u);
  }
  // With its windows a request is sent again.
  CRecordingSink sink;
  auto* request = new CHttpGet(&sink, nullptr, (m_site + L"/probe/echo").c_str(), nullptr, nullptr, nullptr,
                               0, TRUE, 0, nullptr);
  EXPECT_TRUE(request->Started());
  sink.fnOnOpened = [](IHttpGet* pRequest) { pRequest->Release(); };
  ASSERT_TRUE(PumpUntilSignalled(sink.hOpened));
  EXPECT_FALSE(sink.opened.front().empty());
}

}  // namespace
}  // namespace kx::test
