// The module's hidden window, which drives every request: when it cannot be made, each export that
// starts work is answered at once and nothing waits behind a timer that never ticks; the next call
// makes the window. Its end is traced.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <utility>

#include "e2e/signin_host.h"
#include "support/fixtures.h"
#include "support/refuse_window_class.h"

namespace kx::test {
namespace {

constexpr wchar_t kManagerWindowClass[] = L"TvoKXFrameWnd_9344feb6-39f9-4e09-8e62-d29318242828";

class SignInWithoutWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(TestSiteOrigin().empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
    ASSERT_TRUE(host.Loaded());
  }
  static std::wstring SiteUrl(const std::wstring& name) { return TestSiteOrigin() + L"/" + name; }

  CTraceFile trace;
  CSignInHost host;
  int m_data = 0;
};

TEST_F(SignInWithoutWindow, EachExportIsAnsweredOnceBeforeItReturns) {
  const std::wstring url = SiteUrl(FreshSiteName(L"acme"));
  {
    CRefuseWindowClass refuse(kManagerWindowClass);
    ASSERT_TRUE(refuse.IsActive());

    EXPECT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, url.c_str(), FALSE, FALSE, &m_data));
    ASSERT_EQ(host.ticketSink.tickets.size(), 1u);
    EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));
    EXPECT_FALSE(host.ticketSink.tickets[0].hasText);
    EXPECT_EQ(host.ticketSink.tickets[0].data, &m_data);

    EXPECT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, url.c_str(), TRUE, TRUE, &m_data));
    EXPECT_EQ(host.ticketSink.tickets.size(), 2u);

    EXPECT_TRUE(host.IsSupportSSO(&host.ticketSink, nullptr, url.c_str(), &m_data));
    ASSERT_EQ(host.ticketSink.supports.size(), 1u);
    EXPECT_EQ(host.ticketSink.supports[0].result, static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));
    EXPECT_FALSE(host.ticketSink.supports[0].hasText);
    EXPECT_EQ(host.ticketSink.supports[0].data, &m_data);

    EXPECT_FALSE(host.CheckSiteType(&host.checkSink, url.c_str()));

    host.CheckZJTicket(&host.checkSink, nullptr, url.c_str(), nullptr, FALSE);
    ASSERT_EQ(host.checkSink.logins.size(), 1u);
    EXPECT_EQ(host.checkSink.logins[0].result, static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));

    host.GetThirdPartyOAuthToken(&host.thirdPartySink, nullptr, KXSSO_CLIENT_GOOGLE, url.c_str());
    ASSERT_EQ(host.thirdPartySink.results.size(), 1u);
    EXPECT_EQ(host.thirdPartySink.results[0].result, static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));

    // Every call tried to make the window.
    EXPECT_EQ(refuse.Refused(), 6);
  }

  // The window comes with the next call, and the refused requests were not queued meanwhile: the
  // site gets its support query and answers this call only, while no ticket request is running.
  EXPECT_TRUE(host.IsSupportSSO(&host.ticketSink, nullptr, url.c_str(), &m_data));
  ASSERT_TRUE(host.PumpUntil([&] { return host.ticketSink.supports.size() == 2; }));
  EXPECT_EQ(host.ticketSink.supports[1].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_TRUE(host.CheckSiteType(&host.checkSink, url.c_str()));
  ASSERT_TRUE(host.PumpUntil([&] { return host.checkSink.siteTypes.size() == 1; }));
  EXPECT_EQ(host.checkSink.siteTypes[0].first, static_cast<DWORD>(KXSSO_RESULT_SITE_TYPE_READ));
  EXPECT_EQ(host.ticketSink.tickets.size(), 2u);
  EXPECT_EQ(host.checkSink.logins.size(), 1u);
  EXPECT_EQ(host.thirdPartySink.results.size(), 1u);
  EXPECT_EQ(host.VisibleDialog(), nullptr);
  EXPECT_FALSE(host.Cancel(&host.ticketSink, KXSSO_REQUEST_TICKET)) << "a refused ticket request was queued";
}

TEST_F(SignInWithoutWindow, SiteQueriesWhoseRequestCannotMakeItsWindowsAreAnswered) {
  // A bound against a hang: an unanswered query would wait for ever.
  constexpr DWORD kAnswerTimeoutMs = 30000;
  for (const wchar_t* windowClass : {L"MyTimerModule", L"KxHttpGetReaper"}) {
    SCOPED_TRACE(testing::Message() << std::string(windowClass, windowClass + std::wcslen(windowClass)));
    const std::wstring url = SiteUrl(FreshSiteName(L"acme"));
    const size_t supports = host.ticketSink.supports.size();
    const size_t siteTypes = host.checkSink.siteTypes.size();
    CRefuseWindowClass refuse(windowClass);
    ASSERT_TRUE(refuse.IsActive());
    EXPECT_TRUE(host.IsSupportSSO(&host.ticketSink, nullptr, url.c_str(), &m_data));
    EXPECT_TRUE(host.CheckSiteType(&host.checkSink, url.c_str()));
    ASSERT_TRUE(host.PumpUntil(
        [&] {
          return host.ticketSink.supports.size() > supports && host.checkSink.siteTypes.size() > siteTypes;
        },
        kAnswerTimeoutMs));
    EXPECT_GE(refuse.Refused(), 2);
    EXPECT_EQ(host.ticketSink.supports.back().result, static_cast<DWORD>(KXSSO_RESULT_NETWORK_ERROR));
    EXPECT_EQ(host.checkSink.siteTypes.back(),
              std::make_pair(static_cast<DWORD>(KXSSO_RESULT_SITE_TYPE_UNREADABLE), 0));
    EXPECT_EQ(host.ticketSink.supports.size(), supports + 1);
    EXPECT_EQ(host.checkSink.siteTypes.size(), siteTypes + 1);
  }
  // With the windows back, the queries are sent.
  const std::wstring url = SiteUrl(FreshSiteName(L"acme"));
  EXPECT_TRUE(host.IsSupportSSO(&host.ticketSink, nullptr, url.c_str(), &m_data));
  ASSERT_TRUE(host.PumpUntil([&] { return host.ticketSink.supports.size() == 3; }));
  EXPECT_EQ(host.ticketSink.supports.back().result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
}

TEST_F(SignInWithoutWindow, TheWindowsEndIsTraced) {
  ASSERT_TRUE(host.IsSupportSSO(&host.ticketSink, nullptr, SiteUrl(FreshSiteName(L"acme")).c_str(), &m_data));
  ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.supports.empty(); }));
  EXPECT_FALSE(trace.Contains("CKXSSOMgr::OnDestroy"));
  EXPECT_TRUE(host.Unit());
  EXPECT_TRUE(trace.Contains("CKXSSOMgr::OnDestroy"));
}

}  // namespace
}  // namespace kx::test
