// The URL-interface client's scheduling page: its link comes from the current platform's link
// behaviour and reaches the default browser, here the recording stand-in.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/browser/browser_fixtures.h"
#include "siteapi/behavior/tavro_behavior.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/url/url_types.h"

namespace {

using kx::test::CHttpHandler;
using kx::test::CPrivateUserHive;
using kx::test::CUrlRecorder;
using kx::test::Launch;

constexpr wchar_t kBackendKey[] = L"Software\\Tavro_Outlook\\General";

class CScheduleRecord : public CURLParam {
 public:
  ~CScheduleRecord() override = default;
};

class SchedulePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_hive.IsActive());
    m_client.m_strServer = L"localhost:8443";
    m_client.m_strSiteName = L"acme";
    m_client.m_strUserId = L"bob smith";
    m_client.m_strSessionTicket = L"S3SS";
    m_pRecord = new CScheduleRecord;
    m_pRecord->AddRef();
    m_pRecord->m_nURLType = kx::siteapi::kUrlTypeSchedule;
    m_pRecord->m_nResult = 1;
    m_pRecord->m_strTicket = L"T1CKET";
  }
  void TearDown() override {
    m_pRecord->Release();
    ReleaseBehaviorModel();
  }

  // Opens the page for the service type and returns what the browser was given.
  std::wstring OpenedLink(const wchar_t* backend, const wchar_t* meetingKey) {
    m_hive.SetString(kBackendKey, L"Backend", backend);
    m_pRecord->m_strMeetingKey = meetingKey;
    EXPECT_TRUE(m_client.ExecuteBrowser(m_pRecord));
    EXPECT_TRUE(m_recorder.WaitForLaunches(1));
    const std::vector<Launch> launches = m_recorder.Launches();
    return launches.empty() || launches.back().args.empty() ? std::wstring() : launches.back().args.front();
  }

  CPrivateUserHive m_hive;
  CUrlRecorder m_recorder;
  const CHttpHandler m_handler{CHttpHandler::CommandFor(CUrlRecorder::ProgramPath()),
                               CHttpHandler::CommandFor(CUrlRecorder::ProgramPath())};
  CRvURLCtrl m_client;
  CScheduleRecord* m_pRecord = nullptr;
};

TEST_F(SchedulePageTest, ClassicPlatformSignsInWithTheLoginTicketAndTheServicesPage) {
  EXPECT_EQ(OpenedLink(L"tolvan", L"2"),
            L"https://localhost:8443/acme/p.php?AT=LI&isUTF8=1&TK=T1CKET&QID=bob+smith&MU="
            L"https%3a%2f%2flocalhost%3a8443%2facme%2fk2%2fe.php%3fAT%3dCM");
  EXPECT_EQ(OpenedLink(L"tolvan", L"3"),
            L"https://localhost:8443/acme/p.php?AT=LI&isUTF8=1&TK=T1CKET&QID=bob+smith&MU=");
}

TEST_F(SchedulePageTest, NewerPlatformOpensItsSchedulerWithTheSessionTicket) {
  const std::wstring link = OpenedLink(L"zandor", L"1");
  const std::wstring head =
      L"https://localhost:8443/zandor/kxmeeting.do?username=bob+smith&ticket=S3SS&action=schedule&rnd=";
  ASSERT_EQ(link.compare(0, head.size(), head), 0) << link;
  EXPECT_EQ(link.find_first_not_of(L"0123456789", head.size()), std::wstring::npos) << link;
}

}  // namespace
