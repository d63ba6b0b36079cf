// The meeting link of a join-page reply reaches the default browser (here the recording stand-in)
// only when it is a web page.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/browser/browser_fixtures.h"
#include "xml_catalog_fixture.h"

namespace kx::test {
namespace {

std::string JoinLinkReply(const std::string& link) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><serv:message)"
         R"( xmlns:serv="http://www.tavro.example/schemas/2002/06/service")"
         R"( xmlns:ep="http://www.tavro.example/schemas/2002/06/service/ep">)"
         "<serv:header><serv:response><serv:result>SUCCESS</serv:result></serv:response></serv:header>"
         "<serv:body><serv:bodyContent><ep:meetingLink>" +
         link + "</ep:meetingLink></serv:bodyContent></serv:body></serv:message>";
}

class JoinLinkTest : public XmlCatalogTest {
 protected:
  // Asks for the join page with the site playing that link; true when the answer came.
  bool Join(const std::string& link) {
    if (!ScriptReply(JoinLinkReply(link))) return false;
    const size_t before = m_window.Count(WM_XMLRESPONSE);
    return m_client.GetJoinUrlByMeetingKey(m_window.Get(), L"44") &&
           m_window.WaitFor(WM_XMLRESPONSE, before + 1) && LOWORD(m_window.Messages().back().wParam) == 1;
  }

  // The handler goes into the user's own hive (a private one would hide the store that trusts the
  // test site's certificate); what was there is put back at the end.
  CUrlRecorder m_recorder;
  const CHttpHandler m_handler{CHttpHandler::CommandFor(CUrlRecorder::ProgramPath()),
                               CHttpHandler::CommandFor(CUrlRecorder::ProgramPath())};
};

TEST_F(JoinLinkTest, OnlyWebLinksAreOpened) {
  // Links of other schemes are answered like the others but never launched; the web link that
  // follows them is the first and only one the browser gets.
  for (const char* link : {"file:///C:/windows/system32/calc.exe", "javascript:alert(1)",
                           "ms-settings:", "\\\\server\\share\\run.exe", "C:\\windows\\notepad.exe"}) {
    SCOPED_TRACE(link);
    EXPECT_TRUE(Join(link));
  }
  EXPECT_TRUE(Join("HTTPS://localhost/join?MK=44&amp;x=1"));
  ASSERT_TRUE(m_recorder.WaitForLaunches(1));
  const std::vector<Launch> launches = m_recorder.Launches();
  ASSERT_EQ(launches.size(), 1u);
  ASSERT_FALSE(launches[0].args.empty());
  EXPECT_EQ(launches[0].args.front(), L"HTTPS://localhost/join?MK=44&x=1");
}

}  // namespace
}  // namespace kx::test
