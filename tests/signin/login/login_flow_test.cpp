// The manager, the login logic and the ticket cache together, driven by the test dialog in a real
// message loop with the manager's own hidden window and timer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/system/registry.h"
#include "network/credentials/sso_ticket_store.h"
#include "signin/manager/sso_mgr.h"
#include "support/pump/message_pump.h"
#include "test_login_dialog.h"

namespace {

using kx::test::CTestDialogs;
using kx::test::PumpUntil;
using kx::test::TestPage;

constexpr wchar_t kLogonKey[] = L"Software\\Tavro\\Plugins\\Logon";
constexpr wchar_t kSiteA[] = L"https://localhost:8443/acme";
constexpr wchar_t kSiteB[] = L"https://127.0.0.1:8443/bravo";

struct Answer {
  DWORD result;
  std::wstring xml;
  bool hadXml;
  void* data;
};

class CRecordingSink final : public ISSOTicketSink {
 public:
  void OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void* lpData) override {
    answers.push_back({dwResult, ticketXml != nullptr ? ticketXml : L"", ticketXml != nullptr, lpData});
    if (onAnswer) onAnswer();
  }
  void OnIsSupportSSO(DWORD dwResult, LPCWSTR, void* lpData) override {
    support.push_back({dwResult, L"", false, lpData});
  }
  std::vector<Answer> answers;
  std::vector<Answer> support;
  std::function<void()> onAnswer;
};

// The final page of the site's federated login, served from the host that the URL names.
TestPage FinalPage(const std::wstring& navigatedUrl, const std::wstring& ticket) {
  TestPage page;
  const size_t hostEnd = navigatedUrl.find(L'/', 8);
  page.url = navigatedUrl.substr(0, hostEnd) + L"/dispatcher/done";
  page.title = L"Single Sign On for Morvane";
  page.fields = {{L"result", L"1"}, {L"ticket", ticket}, {L"timetolive", L"3600"}, {L"username", L"ann"}};
  return page;
}

class SignInFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteRegTree(HKEY_CURRENT_USER, kLogonKey);
    mgr = std::make_unique<CKXSSOMgr>();
  }
  void TearDown() override {
    mgr.reset();
    DeleteRegTree(HKEY_CURRENT_USER, kLogonKey);
  }
  std::unique_ptr<CKXSSOMgr> mgr;
};

TEST_F(SignInFlow, TicketLoginDeliversTheCapturedTicketAndCachesIt) {
  CTestDialogs dialogs([](const std::wstring& url) { return FinalPage(url, L"T-acme"); });
  CRecordingSink sink;
  int data = 0;
  mgr->GetSSOTicket(&sink, nullptr, kSiteA, TRUE, FALSE, &data);
  ASSERT_TRUE(PumpUntil([&] { return !sink.answers.empty(); }));
  ASSERT_EQ(sink.answers.size(), 1u);
  EXPECT_EQ(sink.answers[0].result, 1u);
  EXPECT_EQ(sink.answers[0].data, &data);
  const std::wstring& xml = sink.answers[0].xml;
  EXPECT_NE(xml.find(L"<ticket>T-acme</ticket>"), std::wstring::npos) << xml.size();
  EXPECT_NE(xml.find(L"<siteurl>acme</siteurl>"), std::wstring::npos);
  EXPECT_NE(xml.find(L"<dns>localhost:8443</dns>"), std::wstring::npos);
  ASSERT_FALSE(dialogs.last->m_navigated.empty());
  EXPECT_EQ(dialogs.last->m_navigated[0].rfind(
                L"https://localhost:8443/dispatcher/FederatedSSO.do?siteurl=acme&TYPE=KX&LO=", 0),
            0u);
  // The dialog closes on the tick after the final page.
  EXPECT_TRUE(PumpUntil([&] { return dialogs.last->GetCurrentHWND() == nullptr; }));
  EXPECT_EQ(mgr->QueuedCount(1), 0u);

  // Cached now: delivered before the call returns, also with bForce.
  CRecordingSink second;
  mgr->GetSSOTicket(&second, nullptr, kSiteA, TRUE, FALSE, nullptr);
  ASSERT_EQ(second.answers.size(), 1u);
  EXPECT_EQ(second.answers[0].result, 1u);
  EXPECT_EQ(second.answers[0].xml, xml);
}

TEST_F(SignInFlow, AResultReachesOnlyTheRequestsOfItsOwnSite) {
  int logins = 0;
  CTestDialogs dialogs([&](const std::wstring& url) {
    ++logins;
    return FinalPage(url, url.find(L"bravo") != std::wstring::npos ? L"T-bravo" : L"T-acme");
  });
  CRecordingSink sinkA, sinkB;
  mgr->GetSSOTicket(&sinkA, nullptr, kSiteA, TRUE, FALSE, nullptr);
  mgr->GetSSOTicket(&sinkB, nullptr, kSiteB, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !sinkA.answers.empty() && !sinkB.answers.empty(); }));
  ASSERT_EQ(sinkA.answers.size(), 1u);
  ASSERT_EQ(sinkB.answers.size(), 1u);
  EXPECT_NE(sinkA.answers[0].xml.find(L"T-acme"), std::wstring::npos);
  EXPECT_NE(sinkB.answers[0].xml.find(L"T-bravo"), std::wstring::npos);
  EXPECT_EQ(logins, 2);
}

TEST_F(SignInFlow, AFinalTitleFromAnotherHostNeedsTheUser) {
  CTestDialogs dialogs([](const std::wstring& url) {
    TestPage page = FinalPage(url, L"T-forged");
    page.url = L"https://127.0.0.2:8443/phish";
    return page;
  });
  CRecordingSink sink;
  mgr->GetSSOTicket(&sink, nullptr, kSiteA, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return dialogs.last && dialogs.last->m_shown > 0; }));
  EXPECT_TRUE(sink.answers.empty());
  EXPECT_EQ(mgr->QueuedCount(1), 1u);
  EXPECT_TRUE(mgr->SSOCancel(&sink, 1));
  ASSERT_EQ(sink.answers.size(), 1u);
  EXPECT_EQ(sink.answers[0].result, 106u);
  EXPECT_FALSE(sink.answers[0].hadXml);
}

TEST_F(SignInFlow, UnusableSiteUrlsGet101AndDoNotBlockTheQueue) {
  CTestDialogs dialogs([](const std::wstring& url) { return FinalPage(url, L"T-acme"); });
  const wchar_t* const bad[] = {L"https://good.example@evil.example/acme", L"https://good.example\\evil/acme",
                                L"https://go od.example/acme"};
  std::vector<std::unique_ptr<CRecordingSink>> badSinks;
  CRecordingSink nullSink;
  mgr->GetSSOTicket(&nullSink, nullptr, nullptr, TRUE, FALSE, nullptr);
  for (const wchar_t* url : bad) {
    badSinks.push_back(std::make_unique<CRecordingSink>());
    mgr->GetSSOTicket(badSinks.back().get(), nullptr, url, TRUE, FALSE, nullptr);
  }
  CRecordingSink good;
  mgr->GetSSOTicket(&good, nullptr, kSiteA, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !good.answers.empty(); }));
  ASSERT_EQ(nullSink.answers.size(), 1u);
  EXPECT_EQ(nullSink.answers[0].result, 101u);
  for (const auto& sink : badSinks) {
    ASSERT_EQ(sink->answers.size(), 1u);
    EXPECT_EQ(sink->answers[0].result, 101u);
  }
  EXPECT_EQ(good.answers[0].result, 1u);
  for (const std::wstring& url : dialogs.last->m_navigated) EXPECT_EQ(url.find(L"evil"), std::wstring::npos);
}

TEST_F(SignInFlow, ADialogThatCannotBeMadeGives101) {
  CTestDialogs dialogs([](const std::wstring& url) { return FinalPage(url, L"T"); }, false, false);
  CRecordingSink sink;
  mgr->GetSSOTicket(&sink, nullptr, kSiteA, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !sink.answers.empty(); }));
  EXPECT_EQ(sink.answers[0].result, 101u);
  EXPECT_EQ(mgr->QueuedCount(1), 0u);
}

TEST_F(SignInFlow, AFinalPageWithFramesIsReportedOnce) {
  CTestDialogs dialogs([](const std::wstring& url) {
    TestPage page = FinalPage(url, L"T-frames");
    page.frames = 3;
    return page;
  });
  CRecordingSink sink;
  CRecordingSink late;
  // The callback asks again at once: that request waits for a later result of its own.
  sink.onAnswer = [&] { mgr->GetSSOTicket(&late, nullptr, kSiteA, TRUE, TRUE, nullptr); };
  mgr->GetSSOTicket(&sink, nullptr, kSiteA, TRUE, FALSE, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !sink.answers.empty(); }));
  ASSERT_TRUE(PumpUntil([&] { return !late.answers.empty(); }));
  EXPECT_EQ(sink.answers.size(), 1u);
  EXPECT_EQ(late.answers.size(), 1u);
  ASSERT_GE(dialogs.last->m_navigated.size(), 1u);
  EXPECT_NE(dialogs.last->m_navigated.back().find(L"tokenType=OAuth"), std::wstring::npos);
}

TEST_F(SignInFlow, DuplicatesAreRecognisedOnlyForTheSameSite) {
  CRecordingSink sink;
  mgr->AddOneRequest(&sink, nullptr, nullptr, L"https://localhost:8443/acme", 1, TRUE, FALSE);
  EXPECT_TRUE(mgr->IsRequestExist(&sink, L"https://localhost:8443/acme", 1));
  EXPECT_TRUE(mgr->IsRequestExist(&sink, L"https://localhost:8443/acme/", 1) == FALSE);
  mgr->AddOneRequest(&sink, nullptr, nullptr, L"https://localhost:8443/acme/", 1, TRUE, FALSE);
  EXPECT_TRUE(mgr->IsRequestExist(&sink, L"https://localhost:8443/acme", 1));
  EXPECT_FALSE(mgr->IsRequestExist(&sink, L"https://localhost:8443/ac", 1));
  EXPECT_FALSE(mgr->IsRequestExist(&sink, L"https://localhost", 1));
  CRecordingSink other;
  EXPECT_FALSE(mgr->IsRequestExist(&other, L"https://localhost:8443/acme", 1));
  EXPECT_FALSE(mgr->SSOCancel(&sink, 3));
  EXPECT_TRUE(mgr->SSOCancel(&sink, 1));
  EXPECT_EQ(sink.answers.size(), 2u);
}

}  // namespace
