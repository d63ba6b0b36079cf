// The one-time migration to OAuth and the periodic check of the token's expiry, each started by
// its timer on the manager's window.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kxsso/settings.h"
#include "network/credentials/credential_test_support.h"
#include "network/credentials/encrypt_login_util.h"
#include "network/oauth/oauth_api_response_check.h"
#include "network/oauth/oauth_registry.h"
#include "network/oauth/token_manager.h"
#include "token_test_support.h"

namespace kx::test {
namespace {

constexpr char kMigrationDone[] = "<-- COAuthManager::CheckMigrationImpl";
constexpr char kCheckDone[] = "<-- COAuthManager::TimerCheckRefreshAccessTokenImpl";

class Migration : public TokenManagerTest {
 protected:
  void SetUp() override {
    TokenManagerTest::SetUp();
    SetDword(L"SupportOAuth", 0);
  }
  // Makes the manager, whose timer starts the migration a second later, and waits for its end.
  void Migrate() {
    const CTraceFolder trace;
    auto manager = std::make_shared<COAuthManager>();
    ASSERT_NE(manager->GetTimerWindow(), nullptr);
    ASSERT_FALSE(trace.WaitFor(kMigrationDone).empty());
  }
  static std::string Bodies(const Json::Value& requests) {
    std::string bodies;
    for (const Json::Value& request : requests) bodies += request["body"].asString() + ";";
    return bodies;
  }
};

TEST_F(Migration, ASessionTicketIsSwappedForATokenAndThenForgotten) {
  const std::string ticket = IssueSessionTicket(m_strSite);
  SetDword(L"TvoSSOFlag", 0);
  ASSERT_TRUE(EncryptLoginUtil::SaveSessionTicket(Wide(ticket).c_str()));
  const int nSeq = LastRequestSeq();
  Migrate();

  EXPECT_EQ(GetDword(L"SupportOAuth"), 1u);
  EXPECT_FALSE(StoredCredential().m_strAccessToken.empty());
  EXPECT_FALSE(StoredCredential().m_strRefreshToken.empty());
  EXPECT_EQ(ReadRaw(kPluginsKey, L"SKTokenV2").type, 0u);
  EXPECT_EQ(ReadRaw(kPluginsKey, L"SKToken").type, 0u);
  EXPECT_EQ(
      Bodies(RequestsSince(nSeq, "/authorization/oauth/swap/sk")),
      "sk=" + ticket + "&client_id=" + Narrow(kx::settings::kOAuthClientId) + "&site=" + m_strSite + ";");
  EXPECT_EQ(Bodies(RequestsSince(nSeq, "/" + m_strSite + "/featureconfig.php")), "AT=GC&TYPE=KX;");
}

TEST_F(Migration, APasswordUserWithoutATicketIsSignedInWithThePassword) {
  SignInWithPassword(kAlicePassword);
  const int nSeq = LastRequestSeq();
  Migrate();

  EXPECT_EQ(GetDword(L"SupportOAuth"), 1u);
  EXPECT_FALSE(StoredCredential().m_strAccessToken.empty());
  // The bare swap, refused as an invalid ticket, then the password grant.
  EXPECT_EQ(Bodies(RequestsSince(nSeq, "/authorization/oauth/swap/sk")), "sk=;");
  ASSERT_EQ(SiteGrants(m_strSite).size(), 1u);
  EXPECT_EQ(SiteGrants(m_strSite)[0]["type"].asString(), "password");
}

TEST_F(Migration, NothingChangesWhenTheSiteDoesNotOfferOAuthOrTheSwapFails) {
  struct Case {
    const char* name;
    const char* profile;
  };
  for (const Case& c : {Case{"no OAuth at the site", R"({"supportOAuth": false})"},
                        Case{"swap refused", R"({"swapError": "server_error"})"}}) {
    SCOPED_TRACE(c.name);
    m_strSite = UniqueSiteName();
    m_strSiteUrl = SiteOrigin() + L"/" + Wide(m_strSite);
    WriteSz(kPluginsKey, L"SiteName", m_strSiteUrl);
    SetSiteProfile(m_strSite, c.profile);
    const std::string ticket = IssueSessionTicket(m_strSite);
    SetDword(L"TvoSSOFlag", 0);
    ASSERT_TRUE(EncryptLoginUtil::SaveSessionTicket(Wide(ticket).c_str()));
    Migrate();

    EXPECT_EQ(GetDword(L"SupportOAuth"), 0u);
    EXPECT_TRUE(StoredCredential().m_strAccessToken.empty());
    EXPECT_STREQ(EncryptLoginUtil::GetSessionTicket().GetString(), Wide(ticket).c_str());
  }
}

class PeriodicCheck : public TokenManagerTest {
 protected:
  // A token that expires in five minutes: too late for a refresh before a request, early enough
  // for the periodic check.
  TokenInfo StoreEndingCredential() {
    SetSiteProfile(m_strSite, R"({"expiresIn": 300})");
    TokenInfo info = COAuthApiResponseCheck::ParseResponse(Wide(IssueTokenReply(m_strSite)).c_str()).m_Info;
    info.m_lSaveTimestamp -= 10;
    EXPECT_TRUE(COAuthRegistry::SetOAuthTokenInfo(m_strServer.c_str(), Wide(m_strSite).c_str(), info));
    return info;
  }
  static void Tick(COAuthManager& manager) {
    const CTraceFolder trace;
    ASSERT_TRUE(::PostMessageW(manager.GetTimerWindow(), WM_TIMER, COAuthManager::kRefreshCheckTimerId, 0));
    ASSERT_FALSE(trace.WaitFor(kCheckDone).empty());
  }
};

TEST_F(PeriodicCheck, ATokenAboutToExpireIsRefreshedAndStored) {
  const TokenInfo old = StoreEndingCredential();
  auto manager = std::make_shared<COAuthManager>();
  ASSERT_FALSE(manager->NeedRefreshTokenFirstly());
  manager->GetLoginedSiteAccessToken();  // arms the check
  Tick(*manager);

  ASSERT_EQ(SiteGrants(m_strSite).size(), 1u);
  EXPECT_EQ(SiteGrants(m_strSite)[0]["outcome"].asString(), "granted");
  const TokenInfo stored = StoredCredential();
  EXPECT_NE(stored.m_strAccessToken, old.m_strAccessToken);
  EXPECT_NE(stored.m_strRefreshToken, old.m_strRefreshToken);
}

TEST_F(PeriodicCheck, NothingIsSentWhileAnotherRefreshTokenGrantRuns) {
  StoreEndingCredential();
  auto manager = std::make_shared<COAuthManager>();
  manager->GetLoginedSiteAccessToken();
  kx::oauth::CSessionEventLock other(COAuthManager::kRefreshByTokenEventName);
  ASSERT_TRUE(other.TryAcquire());
  Tick(*manager);
  EXPECT_EQ(SiteGrants(m_strSite).size(), 0u);
  other.Release();
}

}  // namespace
}  // namespace kx::test
