#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "network/credentials/credential_test_support.h"
#include "network/credentials/sibling_module.h"
#include "network/oauth/oauth_registry.h"
#include "network/oauth/token_manager.h"
#include "token_test_support.h"

namespace kx::test {
namespace {

int64_t Now() {
  __int64 n64Now = 0;
  FILETIME ft{};
  ::GetSystemTimeAsFileTime(&ft);
  n64Now = static_cast<__int64>(
      ((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 10000000 - 11644473600ull);
  return n64Now;
}

void StoreToken(const wchar_t* lpszServer, const wchar_t* lpszSite, const char* lpszAccess,
                int64_t n64ExpiresIn) {
  TokenInfo info;
  info.m_strAccessToken = lpszAccess;
  info.m_strRefreshToken = "refresh";
  info.m_lSaveTimestamp = Now() - 10;
  info.m_lExpireTimestamp = Now() + n64ExpiresIn;
  ASSERT_TRUE(COAuthRegistry::SetOAuthTokenInfo(lpszServer, lpszSite, info));
}

// The user is signed in to https://A.Example.com/acme with OAuth in use; no site is reached.
class TokenManagerQueryTest : public testing::Test {
 protected:
  void SetUp() override {
    CleanRegistry();
    SetSiblingPresent(false);
    EnsureKey(kLogonKey);
    WriteSz(kPluginsKey, L"SiteName", L"https://A.Example.com/acme");
    SetDword(L"SupportOAuth", 1);
    m_manager = std::make_shared<COAuthManager>();
  }
  void TearDown() override {
    m_manager.reset();
    SetSiblingPresent(false);
    CleanRegistry();
  }
  std::shared_ptr<COAuthManager> m_manager;
};

struct SiteCase {
  const wchar_t* url;
  bool bSameSite;
};

TEST_F(TokenManagerQueryTest, IsLoginedSiteComparesTheHostWithTheServer) {
  const SiteCase cases[] = {
      {L"https://a.example.com/acme/m.php?AT=LI", true},
      {L"https://A.EXAMPLE.COM/other", true},
      {L"a.example.com/acme", true},
      {L"https://a.example.com:443/acme", true},
      {L"", true},
      {L"https://a.example.com.evil.net/x", false},
      {L"https://evil.net/a.example.com", false},
      {L"https://a.example.com@evil.net/acme", false},
      {L"https://evil.net/?next=https://a.example.com/acme", false},
      {L"https://example.com/acme", false},
      {L"https://a.example.com:8443/acme", false},
      {L"http://a.example.com/acme", false},  // port 80, not the site's 443
  };
  for (const SiteCase& c : cases) EXPECT_EQ(m_manager->IsLoginedSite(c.url), c.bSameSite) << c.url;

  // Signed in nowhere: no URL is the signed-in site's.
  DeleteValue(kPluginsKey, L"SiteName");
  EXPECT_FALSE(m_manager->IsLoginedSite(L"https://a.example.com/acme"));
}

TEST_F(TokenManagerQueryTest, IsLoginedSiteKeepsTheServersPort) {
  WriteSz(kPluginsKey, L"SiteName", L"https://localhost:8443/acme");
  EXPECT_TRUE(m_manager->IsLoginedSite(L"https://LOCALHOST:8443/acme/x"));
  EXPECT_TRUE(m_manager->IsLoginedSite(L"localhost:8443/authorization/oauth/token"));
  EXPECT_FALSE(m_manager->IsLoginedSite(L"https://localhost/acme"));
  EXPECT_FALSE(m_manager->IsLoginedSite(L"https://localhost:8444/acme"));
}

TEST_F(TokenManagerQueryTest, GetAccessTokenGivesEachHostItsToken) {
  StoreToken(L"A.Example.com", L"acme", "site-token", 3600);
  SetSiblingPresent(true);
  CStringEx strProtected;
  ASSERT_EQ(kx::network::SiblingEncryptString(L"identity-token", strProtected),
            kx::network::SiblingCall::kDone);
  WriteSz(kPluginsKey, L"ZJACTOKEN", strProtected.GetString());

  EXPECT_STREQ(m_manager->GetAccessToken(L"https://a.example.com/acme/m.php").GetString(), L"site-token");
  EXPECT_STREQ(m_manager->GetAccessToken(L"https://b.example.com/beta/m.php").GetString(), L"identity-token");
  EXPECT_STREQ(m_manager->GetAccessToken(L"https://a.example.com.evil.net/m.php").GetString(),
               L"identity-token");
  EXPECT_TRUE(m_manager->HasZJAccessToken());
  // A plain http URL carries no token of either kind.
  EXPECT_STREQ(m_manager->GetAccessToken(L"http://a.example.com/acme/m.php").GetString(), L"");
  EXPECT_STREQ(m_manager->GetAccessToken(L"http://b.example.com/beta/m.php").GetString(), L"");
  EXPECT_STREQ(m_manager->GetRefreshToken().GetString(), L"refresh");
}

TEST_F(TokenManagerQueryTest, NeedRefreshTokenFirstlyWhenTheTokenIsMissingOrAboutToExpire) {
  EXPECT_TRUE(m_manager->NeedRefreshTokenFirstly());
  StoreToken(L"A.Example.com", L"acme", "fresh", 3600);
  EXPECT_FALSE(m_manager->NeedRefreshTokenFirstly());
  StoreToken(L"A.Example.com", L"acme", "ending", 30);
  EXPECT_TRUE(m_manager->NeedRefreshTokenFirstly());

  // Another site's token is never the signed-in site's.
  StoreToken(L"A.Example.com", L"acme", "fresh", 3600);
  WriteSz(kPluginsKey, L"SiteName", L"https://b.example.com/beta");
  EXPECT_TRUE(m_manager->NeedRefreshTokenFirstly());
  EXPECT_STREQ(m_manager->GetLoginedSiteAccessToken().GetString(), L"");
}

TEST_F(TokenManagerQueryTest, IsAccessTokenExpireOnlyWhileOAuthIsUsedOutsideGuestMode) {
  const wchar_t kExpired[] =
      L"<ssoconfig><status>FAILURE</status><Reason>AccessTokenExpired</Reason></ssoconfig>";
  const wchar_t kFine[] = L"<ssoconfig><status>SUCCESS</status></ssoconfig>";
  EXPECT_TRUE(m_manager->IsAccessTokenExpire(kExpired));
  EXPECT_FALSE(m_manager->IsAccessTokenExpire(kFine));
  SetDword(L"GuestMode", 1);
  EXPECT_FALSE(m_manager->IsAccessTokenExpire(kExpired));
  SetDword(L"GuestMode", 0);
  SetDword(L"SupportOAuth", 0);
  EXPECT_FALSE(m_manager->IsAccessTokenExpire(kExpired));
}

TEST_F(TokenManagerQueryTest, TheFirstSignedInTokenReadArmsThePeriodicCheckOnly) {
  // OAuth in use at start: no migration timer, so no window yet.
  EXPECT_EQ(m_manager->GetTimerWindow(), nullptr);
  m_manager->GetLoginedSiteAccessToken();
  const HWND hWnd = m_manager->GetTimerWindow();
  ASSERT_NE(hWnd, nullptr);
  EXPECT_EQ(::GetWindowThreadProcessId(hWnd, nullptr), ::GetCurrentThreadId());
  // The periodic check's timer is armed, the migration's is not: resetting a live timer with
  // SetTimer keeps its id, killing an absent one fails.
  EXPECT_TRUE(::KillTimer(hWnd, COAuthManager::kRefreshCheckTimerId));
  EXPECT_FALSE(::KillTimer(hWnd, COAuthManager::kMigrationTimerId));
}

}  // namespace
}  // namespace kx::test
