// The XML-interface client's site-type query against the test site, and its reading of replies.
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <memory>
#include <string>

#include "foundation/xml/compact_xml.h"
#include "site_client_support.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/xml/rv_xml_ctrl.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kService[] = L"/TVOService/XMLService";

// A record that tells when it is destroyed.
class CWatchedRecord : public CXMLParam {
 public:
  CWatchedRecord(UINT nType, bool& bGone) : m_bGone(bGone) { m_nPacketType = static_cast<int>(nType); }

 protected:
  ~CWatchedRecord() override { m_bGone = true; }

 private:
  bool& m_bGone;
};

struct ReplyText {
  void operator()(wchar_t* p) const { delete[] p; }
};

class XmlClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SupportOAuth");
    ResetSite();
    Configure(m_client, L"acme");
  }
  void TearDown() override {
    for (const CResultWindow::Message& m : m_window.Messages()) {
      if (m.message == WM_XMLRESPONSE) delete[] reinterpret_cast<wchar_t*>(m.lParam);
    }
  }
  // As the sign-in manager sets the client up for the site-type query.
  void Configure(CRvXMLCtrl& client, const wchar_t* lpszSiteName) {
    client.m_strServer = SiteServer();
    client.m_strHost = SiteServer();
    client.m_strSiteName = lpszSiteName;
    client.m_strUserId = client.m_strPassword = client.m_strSessionTicket = L"1";
  }
  std::wstring ReplyOf(const CResultWindow::Message& m) const {
    return m.lParam ? reinterpret_cast<const wchar_t*>(m.lParam) : L"";
  }

  CResultWindow m_window;
  CRvXMLCtrl m_client;
};

TEST_F(XmlClientTest, SiteTypeQueryAnswersWithTheReplyText) {
  struct Case {
    const wchar_t* site;
    const wchar_t* siteType;
  };
  for (const Case& c :
       {Case{L"acme", L"<ep:siteType>2</ep:siteType>"}, Case{L"nonsso", L"<ep:siteType>3</ep:siteType>"}}) {
    const size_t before = m_window.Count(WM_XMLRESPONSE);
    m_client.m_strSiteName = c.site;
    ASSERT_TRUE(m_client.CheckSiteType(m_window.Get()));
    ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE, before + 1));
    const CResultWindow::Message& answer = m_window.Messages().back();
    EXPECT_EQ(answer.wParam, MAKEWPARAM(1, 32));
    EXPECT_NE(ReplyOf(answer).find(c.siteType), std::wstring::npos) << Narrow(ReplyOf(answer));
  }
}

TEST_F(XmlClientTest, SiteTypeEnvelopeNamesOnlyTheSite) {
  ASSERT_TRUE(m_client.CheckSiteType(m_window.Get()));
  ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE));
  const Json::Value requests = SiteRequests(kService);
  ASSERT_EQ(requests.size(), 1u);
  CXML envelope;
  ASSERT_TRUE(envelope.LoadXML(Wide(requests[0]["body"].asString()).c_str()));
  std::wstring value;
  EXPECT_TRUE(envelope.GetNodeValue(L"siteName", value));
  EXPECT_EQ(value, L"acme");
  EXPECT_TRUE(envelope.GetNodeValue(L"clientInfo", value));
  EXPECT_EQ(value, L"BrelmTavroMeetings-Win/41.6.1");
  for (const wchar_t* absent : {L"tavroID", L"password", L"sessionTicket", L"tavroAccessToken"}) {
    EXPECT_FALSE(envelope.GetNodeValue(absent, value)) << Narrow(absent);
  }
}

TEST_F(XmlClientTest, SiteTypeFailureCarriesTheReply) {
  const std::string failure =
      R"(<?xml version="1.0"?><serv:message xmlns:serv="http://www.tavro.example/schemas/2002/06/service">)"
      R"(<serv:header><serv:response><serv:result>FAILURE</serv:result><serv:exceptionID>000001</serv:exceptionID>)"
      R"(</serv:response></serv:header><serv:body><serv:bodyContent/></serv:body></serv:message>)";
  Json::Value script;
  script["match"]["path"] = Narrow(kService);
  script["reply"]["status"] = 200;
  script["reply"]["body"] = failure;
  ASSERT_TRUE(AddSiteScript(Json::FastWriter().write(script)));
  ASSERT_TRUE(m_client.CheckSiteType(m_window.Get()));
  ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE));
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(0, 32));
  EXPECT_EQ(ReplyOf(m_window.Messages().back()), Wide(failure));
}

TEST_F(XmlClientTest, IncompleteSiteStartsNothing) {
  m_client.m_strSiteName.clear();
  EXPECT_FALSE(m_client.CheckSiteType(m_window.Get()));
  EXPECT_FALSE(m_client.IsBusy());
}

TEST_F(XmlClientTest, SecondQueryOfTheSameWindowReplacesTheFirst) {
  // The first query's reply comes before the third one's, which another window asked for.
  ASSERT_TRUE(AddSiteScript(R"({"match": {"path": "/TVOService/XMLService"}, "delayMs": 300, "times": 1})"));
  ASSERT_TRUE(m_client.CheckSiteType(m_window.Get()));
  ASSERT_TRUE(PumpUntil([] { return SiteRequests(kService).size() == 1; }));
  ASSERT_TRUE(m_client.CheckSiteType(m_window.Get()));
  EXPECT_EQ(m_client.RunningCount(), 1u);
  ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE));

  CResultWindow other;
  ASSERT_TRUE(AddSiteScript(R"({"match": {"path": "/TVOService/XMLService"}, "delayMs": 1500, "times": 1})"));
  ASSERT_TRUE(m_client.CheckSiteType(other.Get()));
  ASSERT_TRUE(other.WaitFor(WM_XMLRESPONSE));
  EXPECT_EQ(m_window.Count(WM_XMLRESPONSE), 1u);
  EXPECT_EQ(SiteRequests(kService).size(), 3u);
  delete[] reinterpret_cast<wchar_t*>(other.Messages().back().lParam);
  EXPECT_FALSE(m_client.IsBusy());
}

TEST_F(XmlClientTest, SiteTypeQueryThatTimesOutIsAnsweredWithTheTimeOutText) {
  ASSERT_TRUE(AddSiteScript(R"({"match": {"path": "/TVOService/XMLService"}, "delayMs": 4000, "times": 1})"));
  ASSERT_TRUE(m_client.CheckSiteType(m_window.Get()));
  ASSERT_EQ(TimeOutRunning(m_client, [](const CRequestParam&) { return true; }), 1u);
  ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE));
  EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(0, CRvXMLCtrl::kSiteTypeQuery));
  EXPECT_EQ(ReplyOf(m_window.Messages().back()), L"1 MINUTE TIME OUT");
  EXPECT_FALSE(m_client.IsBusy());
}

// A receiver's reference that no window can take is released by the client: the record goes.
TEST_F(XmlClientTest, AnswerWithoutAWindowLeavesNoReference) {
  struct Case {
    const char* name;
    UINT type;
    bool bStarts;    // the site information is complete, so the request is sent
    bool bNoWindow;  // NULL instead of a window that is gone
  };
  const Case cases[] = {
      {"user query, window gone before the reply", CRvXMLCtrl::kUserQuery, true, false},
      {"site-type query, window gone before the reply", CRvXMLCtrl::kSiteTypeQuery, true, false},
      {"user query not started, window gone", CRvXMLCtrl::kUserQuery, false, false},
      {"user query not started, no window", CRvXMLCtrl::kUserQuery, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSite();
    Configure(m_client, L"acme");
    if (!c.bStarts) m_client.m_strServer.clear();
    if (c.bStarts) {
      ASSERT_TRUE(
          AddSiteScript(R"({"match": {"path": "/TVOService/XMLService"}, "delayMs": 300, "times": 1})"));
    }
    CResultWindow window;
    const HWND hTarget = c.bNoWindow ? nullptr : window.Get();
    if (!c.bStarts) window.Destroy();
    bool bGone = false;
    auto* pRecord = new CWatchedRecord(c.type, bGone);
    pRecord->AddRef();
    EXPECT_EQ(m_client.AddOneHttpGet(hTarget, c.type, pRecord), c.bStarts);
    if (c.bStarts) {
      window.Destroy();
      ASSERT_TRUE(PumpUntil([&] { return bGone; }));
      EXPECT_EQ(SiteRequests(kService).size(), 1u);
    }
    EXPECT_TRUE(bGone);
    EXPECT_FALSE(m_client.IsBusy());
    // Nothing reached the thread's own queue either.
    MSG msg;
    EXPECT_FALSE(::PeekMessageW(&msg, reinterpret_cast<HWND>(-1), WM_XMLRESPONSE, WM_XMLRESPONSE, PM_REMOVE));
  }
}

TEST_F(XmlClientTest, DumpSwitchIsNamedAfterTheProgramUpToItsFirstDot) {
  // A copy of this program under a host's name with dots in it runs one site-type query.
  wchar_t self[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_TRUE(length > 0 && length < MAX_PATH);
  const std::wstring selfPath(self, length);
  const std::wstring host = selfPath.substr(0, selfPath.find_last_of(L'\\') + 1) + L"kx.plugin.host.exe";
  ASSERT_TRUE(::CopyFileW(selfPath.c_str(), host.c_str(), FALSE));
  const DWORD on = 1;
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Tavro\\Config", L"TRACE_ENABLE_KX", REG_DWORD,
                              &on, sizeof(on)),
            ERROR_SUCCESS);
  wchar_t appData[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)));
  const std::wstring folder = std::wstring(appData) + L"\\Tavro\\XML\\";
  ::DeleteFileW((folder + L"req.xml").c_str());
  ::DeleteFileW((folder + L"resp.xml").c_str());

  // Its report goes nowhere: this program's own output stays the only one.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  const HANDLE hNul = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                    OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = hNul;
  std::wstring command =
      L"\"" + host + L"\" --gtest_filter=XmlClientTest.SiteTypeQueryAnswersWithTheReplyText";
  PROCESS_INFORMATION process{};
  const BOOL bStarted = ::CreateProcessW(host.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                         nullptr, &startup, &process);
  DWORD dwExit = STILL_ACTIVE;
  if (bStarted) {
    ::WaitForSingleObject(process.hProcess, 120000);
    ::GetExitCodeProcess(process.hProcess, &dwExit);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(hNul);
  ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Tavro\\Config", L"TRACE_ENABLE_KX");
  ::DeleteFileW(host.c_str());
  ASSERT_TRUE(bStarted);
  ASSERT_EQ(dwExit, 0u);

  CXML request;
  CXML reply;
  ASSERT_TRUE(request.Load((folder + L"req.xml").c_str()));
  ASSERT_TRUE(reply.Load((folder + L"resp.xml").c_str()));
  // The dumps of the last query that test makes, the one for "nonsso".
  std::wstring value;
  EXPECT_TRUE(request.GetNodeValue(L"siteName", value));
  EXPECT_EQ(value, L"nonsso");
  EXPECT_TRUE(reply.GetNodeValue(L"ep:siteType", value));
  EXPECT_EQ(value, L"3");
}

TEST_F(XmlClientTest, ReplyThatIsNotWellFormedIsReadAgainOnlyWhenItSaysSUCCESS) {
  struct Case {
    const char* label;
    const char* result;  // serv:result of the reply
    WORD answer;         // low word of the answer
    bool bReadAgain;     // the second reading ran and loaded it
  };
  // U+FFFF is no XML character, so the text does not load; in the system code page it is "?".
  const std::string envelope =
      R"(<?xml version="1.0"?><serv:message xmlns:serv="http://www.tavro.example/schemas/2002/06/service")"
      R"( xmlns:ep="http://www.tavro.example/schemas/2002/06/service/ep"><serv:header><serv:response>)"
      R"(<serv:result>%RESULT%</serv:result></serv:response></serv:header><serv:body><serv:bodyContent>)"
      "<ep:siteType>2</ep:siteType><ep:note>\xEF\xBF\xBF</ep:note></serv:bodyContent></serv:body></"
      "serv:message>";
  for (const Case& c : {Case{"upper case", "SUCCESS", 1, true}, Case{"lower case", "success", 0, false}}) {
    SCOPED_TRACE(c.label);
    ResetSite();
    std::string body = envelope;
    body.replace(body.find("%RESULT%"), 8, c.result);
    Json::Value script;
    script["match"]["path"] = Narrow(kService);
    script["reply"]["body"] = body;
    ASSERT_TRUE(AddSiteScript(Json::FastWriter().write(script)));
    const CTraceFile trace;
    const size_t before = m_window.Count(WM_XMLRESPONSE);
    ASSERT_TRUE(m_client.CheckSiteType(m_window.Get()));
    ASSERT_TRUE(m_window.WaitFor(WM_XMLRESPONSE, before + 1));
    EXPECT_EQ(m_window.Messages().back().wParam, MAKEWPARAM(c.answer, 32));
    EXPECT_TRUE(trace.Contains("CRvXMLCtrl::_ParseResp--xml.LoadXML is fail!"));
    EXPECT_EQ(trace.Contains("CRvXMLCtrl::_ParseResp--xml.Load is successful!"), c.bReadAgain);
  }
  // The second reading is made in memory: no copy of a reply is left on disk.
  wchar_t appData[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)));
  EXPECT_EQ(::GetFileAttributesW((std::wstring(appData) +
                                  L"\\Tavro\\Snaplet\\Log\\Temp_CB6FB235-7232-4b11-AE26-6954F7561AB2.xml")
                                     .c_str()),
            INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace kx::test
