// The ticket cache as the module keeps it in the current user's registry: read by another process,
// and no longer used once its time to live has passed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "e2e/signin_host.h"
#include "platform/unique_resource.h"

#pragma comment(lib, "advapi32")

namespace kx::test {
namespace {

constexpr wchar_t kLogonKey[] = L"Software\\Tavro\\Plugins\\Logon";
constexpr wchar_t kChildSiteVariable[] = L"KX_E2E_CACHED_SITE";
constexpr wchar_t kChildTicketVariable[] = L"KX_E2E_CACHED_TICKET";
constexpr DWORD kChildTimeoutMs = 60000;

std::wstring Variable(const wchar_t* name) {
  wchar_t value[8192];
  const DWORD length = ::GetEnvironmentVariableW(name, value, ARRAYSIZE(value));
  return length && length < ARRAYSIZE(value) ? std::wstring(value, length) : std::wstring();
}

// Runs one test of this program in a new process with the variables set; its exit code.
DWORD RunChildTest(const std::wstring& filter, const std::wstring& site, const std::wstring& ticket) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command =
      L"\"" + std::wstring(self) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" + filter;
  ::SetEnvironmentVariableW(kChildSiteVariable, site.c_str());
  ::SetEnvironmentVariableW(kChildTicketVariable, ticket.c_str());
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
  ::SetEnvironmentVariableW(kChildSiteVariable, nullptr);
  ::SetEnvironmentVariableW(kChildTicketVariable, nullptr);
  if (!started) return static_cast<DWORD>(-1);
  const kx::platform::CHandle thread(process.hThread);
  const kx::platform::CHandle child(process.hProcess);
  DWORD code = static_cast<DWORD>(-2);
  if (::WaitForSingleObject(child.Get(), kChildTimeoutMs) == WAIT_OBJECT_0) {
    ::GetExitCodeProcess(child.Get(), &code);
  } else {
    ::TerminateProcess(child.Get(), code);
  }
  return code;
}

class SignInCache : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(TestSiteOrigin().empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
  }
  std::wstring SiteUrl(const std::wstring& name) const { return TestSiteOrigin() + L"/" + name; }

  // Signs in through a login and returns the ticket value.
  static std::wstring SignIn(CSignInHost& host, const std::wstring& url) {
    EXPECT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, url.c_str(), TRUE, FALSE, nullptr));
    EXPECT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty(); }));
    if (host.ticketSink.tickets.empty()) return {};
    EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
    return TicketElement(host.ticketSink.tickets[0].text, L"ticket");
  }
};

TEST_F(SignInCache, AnotherProcessGetsTheCachedTicketBeforeTheCallReturns) {
  const std::wstring url = SiteUrl(FreshSiteName(L"direct"));
  std::wstring ticket;
  {
    CSignInHost host;
    ASSERT_TRUE(host.Loaded());
    ticket = SignIn(host, url);
    ASSERT_FALSE(ticket.empty());
  }
  EXPECT_EQ(RunChildTest(L"SignInCacheChild.DISABLED_CachedTicketArrivesInsideTheCall", url, ticket), 0u);
}

// Run by the test above in a process of its own.
TEST(SignInCacheChild, DISABLED_CachedTicketArrivesInsideTheCall) {
  const std::wstring url = Variable(kChildSiteVariable);
  const std::wstring expected = Variable(kChildTicketVariable);
  ASSERT_FALSE(url.empty());
  CSignInHost host;
  ASSERT_TRUE(host.Loaded());
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, url.c_str(), FALSE, FALSE, nullptr));
  ASSERT_EQ(host.ticketSink.tickets.size(), 1u);
  EXPECT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  EXPECT_EQ(TicketElement(host.ticketSink.tickets[0].text, L"ticket"), expected);
}

TEST_F(SignInCache, TicketPastItsTimeToLiveLeadsToANewLogin) {
  const std::wstring url = SiteUrl(FreshSiteName(L"direct"));
  std::wstring first;
  {
    CSignInHost host;
    ASSERT_TRUE(host.Loaded());
    first = SignIn(host, url);
    ASSERT_FALSE(first.empty());
  }
  // Saved two hours ago, with a lifetime of one hour.
  const std::wstring saved = std::to_wstring(static_cast<long long>(std::time(nullptr)) - 7200);
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kLogonKey, L"SaveTime", REG_SZ, saved.c_str(),
                              static_cast<DWORD>((saved.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);

  CSignInHost host;
  ASSERT_TRUE(host.Loaded());
  ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr, url.c_str(), FALSE, FALSE, nullptr));
  EXPECT_TRUE(host.ticketSink.tickets.empty()) << "an expired ticket is not delivered from the cache";
  ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty(); }));
  ASSERT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
  const std::wstring second = TicketElement(host.ticketSink.tickets[0].text, L"ticket");
  EXPECT_FALSE(second.empty());
  EXPECT_NE(second, first) << "the ticket came from a new login";
}

}  // namespace
}  // namespace kx::test
