// The signed-in site's token and the per-user values, against the registry of the test prefix.
// What another process of the user would write is written here through the stored form directly.
#include "network/oauth/oauth_data_model.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "network/credentials/credential_test_support.h"
#include "network/credentials/encrypt_login_util.h"
#include "network/credentials/sibling_module.h"
#include "network/credentials/sso_ticket_store.h"
#include "network/oauth/oauth_registry.h"
#include "oauth_test_support.h"

namespace {

using kx::test::kLogonKey;
using kx::test::kPluginsKey;
using kx::test::kSiteA;
using kx::test::kSiteB;
using kx::test::MakeToken;
using kx::test::TestSite;

void StoreAs(const TestSite& site, const TokenInfo& info) {
  ASSERT_TRUE(COAuthRegistry::SetOAuthTokenInfo(site.server, site.siteName, info));
}

TokenInfo StoredFor(const TestSite& site, __int64* saveTime = nullptr) {
  TokenInfo info;
  __int64 n64SaveTime = 0;
  COAuthRegistry::LoadForSite(site.server, site.siteName, info, n64SaveTime);
  if (saveTime) *saveTime = n64SaveTime;
  return info;
}

std::wstring Text(const CStringEx& text) { return text.GetString(); }

class OAuthDataModelTest : public kx::test::OAuthStoreTest {
 protected:
  COAuthDataModel m_model;
};

TEST_F(OAuthDataModelTest, EveryTokenQuerySeesWhatAnotherProcessStoredLast) {
  SignInTo(kSiteA);
  EXPECT_EQ(Text(m_model.GetAccessToken()), L"");
  StoreAs(kSiteA, MakeToken("access-1", "refresh-1"));
  EXPECT_EQ(Text(m_model.GetAccessToken()), L"access-1");
  StoreAs(kSiteA, MakeToken("access-2", "refresh-2"));
  EXPECT_EQ(Text(m_model.GetRefreshToken()), L"refresh-2");
  EXPECT_EQ(Text(m_model.GetAccessToken()), L"access-2");
  EXPECT_EQ(m_model.GetTokenInfo().m_strScope, "meeting:read meeting:write");
}

TEST_F(OAuthDataModelTest, TokenOfThePreviousSiteIsNeverHandedOutForAnother) {
  SignInTo(kSiteA);
  StoreAs(kSiteA, MakeToken("access-a", "refresh-a"));
  ASSERT_EQ(Text(m_model.GetAccessToken()), L"access-a");

  SignInTo(kSiteB);
  EXPECT_EQ(Text(m_model.GetAccessToken()), L"");
  EXPECT_EQ(Text(m_model.GetRefreshToken()), L"");
  EXPECT_EQ(m_model.GetTokenInfo().m_strAccessToken, "");

  kx::test::WriteSz(kPluginsKey, L"SiteName", L"");
  EXPECT_EQ(Text(m_model.GetAccessToken()), L"");

  SignInTo(kSiteB);
  StoreAs(kSiteB, MakeToken("access-b", "refresh-b"));
  EXPECT_EQ(Text(m_model.GetAccessToken()), L"access-b");
  SignInTo(kSiteA);
  EXPECT_EQ(Text(m_model.GetAccessToken()), L"access-a");
}

TEST_F(OAuthDataModelTest, GrantIsStoredUnderTheSiteItWasAskedFor) {
  SignInTo(kSiteA);
  ASSERT_EQ(Text(m_model.GetAccessToken()), L"");
  // The user signs in to another site while the grant for the first one is still running.
  SignInTo(kSiteB);
  ASSERT_TRUE(m_model.SetTokenInfo(MakeToken("granted-for-a", "refresh-a"), kSiteA.url));

  EXPECT_EQ(StoredFor(kSiteA).m_strAccessToken, "granted-for-a");
  EXPECT_EQ(kx::test::ReadRaw(kSiteB.credentialKey, L"CredentialV2").type, 0u);
  EXPECT_EQ(Text(m_model.GetAccessToken()), L"");
  EXPECT_EQ(m_model.GetTokenInfo().m_strAccessToken, "");
  SignInTo(kSiteA);
  EXPECT_EQ(Text(m_model.GetAccessToken()), L"granted-for-a");
}

TEST_F(OAuthDataModelTest, StoredTokenKeepsTheUsersNamesAndTheRefreshTokenThatTheReplyLeftOut) {
  SignInTo(kSiteA);
  kx::test::WriteSz(kPluginsKey, L"FirstName", L"Ann");
  kx::test::WriteSz(kPluginsKey, L"LastName", L"Lee");
  kx::test::WriteSz(kPluginsKey, L"UserEmail", L"ann@a.example.com");
  StoreAs(kSiteA, MakeToken("access-1", "refresh-1", 1700000000));

  ASSERT_TRUE(m_model.SetTokenInfo(MakeToken("access-2", "", 1700000500)));
  __int64 saveTime = 0;
  TokenInfo stored = StoredFor(kSiteA, &saveTime);
  EXPECT_EQ(stored.m_strAccessToken, "access-2");
  EXPECT_EQ(stored.m_strRefreshToken, "refresh-1");
  EXPECT_EQ(stored.m_strDisplayName, "Ann Lee");
  EXPECT_EQ(stored.m_strEmail, "ann@a.example.com");
  EXPECT_EQ(saveTime, 1700000500);
  EXPECT_EQ(m_model.GetTokenInfo().m_strRefreshToken, "refresh-1");

  // Names known for the site survive later changes of the registry values.
  kx::test::WriteSz(kPluginsKey, L"FirstName", L"Other");
  ASSERT_TRUE(m_model.SetTokenInfo(MakeToken("access-3", "refresh-3", 1700000900)));
  stored = StoredFor(kSiteA);
  EXPECT_EQ(stored.m_strRefreshToken, "refresh-3");
  EXPECT_EQ(stored.m_strDisplayName, "Ann Lee");
  EXPECT_EQ(Text(m_model.GetAccessToken()), L"access-3");
}

TEST_F(OAuthDataModelTest, SetTokenInfoWithoutASiteStoresNothing) {
  EXPECT_FALSE(m_model.SetTokenInfo(MakeToken("orphan", "orphan-refresh")));
  EXPECT_FALSE(m_model.SetTokenInfo(MakeToken("orphan", "orphan-refresh"), L"not a site"));
  EXPECT_TRUE(kx::test::FindSecretInRegistry(kLogonKey, L"orphan").empty());
  EXPECT_EQ(m_model.GetTokenInfo().m_strAccessToken, "");
}

TEST_F(OAuthDataModelTest, ClearingARejectedRefreshTokenSparesANewerOneAndTheSaveTime) {
  SignInTo(kSiteA);
  StoreAs(kSiteA, MakeToken("access-1", "refresh-1", 1700000000));
  ASSERT_EQ(Text(m_model.GetRefreshToken()), L"refresh-1");

  m_model.ClearOAuthRefreshToken(L"refresh-1");
  __int64 saveTime = 0;
  TokenInfo stored = StoredFor(kSiteA, &saveTime);
  EXPECT_EQ(stored.m_strRefreshToken, "");
  EXPECT_EQ(stored.m_strAccessToken, "access-1");
  EXPECT_EQ(saveTime, 1700000000);
  EXPECT_EQ(Text(m_model.GetRefreshToken()), L"");

  // Another process stored a new token after this one's refresh token was rejected.
  StoreAs(kSiteA, MakeToken("access-2", "refresh-2", 1700000600));
  m_model.ClearOAuthRefreshToken(L"refresh-1");
  EXPECT_EQ(StoredFor(kSiteA).m_strRefreshToken, "refresh-2");
  EXPECT_EQ(Text(m_model.GetRefreshToken()), L"refresh-2");

  // A refresh token rejected by the first site is cleared there, after the user moved on.
  SignInTo(kSiteB);
  m_model.ClearOAuthRefreshToken(L"refresh-2", kSiteA.url);
  EXPECT_EQ(StoredFor(kSiteA).m_strRefreshToken, "");
  m_model.ClearOAuthRefreshToken(L"");
  EXPECT_EQ(StoredFor(kSiteA).m_strAccessToken, "access-2");
}

TEST_F(OAuthDataModelTest, TokenIsAboutToExpireOnlyWithinTheMarginAndAfterItsSaveTime) {
  SignInTo(kSiteA);
  const int64_t now = kx::test::UnixNow();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    const char* name;
    int64_t saveTime;
    int64_t expireTime;
    bool aboutToExpire;
  };
  // Margins of minutes, so that the clock moving on during the test changes no row.
  const Case cases[] = {
      {"an hour left", now - 100, now + 3600, false},
      {"half a minute left", now - 100, now + 30, true},
      {"expired", now - 7200, now - 3600, true},
      {"saved later than the local clock", now + 600, now - 3600, false},
      {"expiry at the earliest time", now - 100, kMin, true},
      {"expiry at the latest time", now - 100, kMax, false},
      {"expiry beyond 32 bits", now - 100, 4102444800, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreAs(kSiteA, MakeToken("access", "refresh", c.saveTime, c.expireTime));
    ASSERT_EQ(Text(m_model.GetAccessToken()), L"access");
    EXPECT_EQ(m_model.IsTokenAboutToExpire(60), c.aboutToExpire);
  }
  // The margin to the second, each from a clock read just before: a second may pass unnoticed.
  // Each row saves with a save time of its own, so that the model takes the new record.
  int64_t saveAgo = 100;
  for (const auto& [secondsLeft, aboutToExpire] : {std::pair{61, false}, std::pair{59, true}}) {
    const int64_t at = kx::test::UnixNow();
    StoreAs(kSiteA, MakeToken("access", "refresh", at - ++saveAgo, at + secondsLeft));
    ASSERT_EQ(Text(m_model.GetAccessToken()), L"access");
    EXPECT_EQ(m_model.IsTokenAboutToExpire(60), aboutToExpire) << secondsLeft << " s left";
  }
  EXPECT_TRUE(m_model.IsTokenAboutToExpire(kMax));
  EXPECT_FALSE(m_model.IsTokenAboutToExpire(kMin));
}

TEST_F(OAuthDataModelTest, CredentialChangesWhenAnotherWriterStoresANewSaveTime) {
  SignInTo(kSiteA);
  EXPECT_FALSE(m_model.IsCredentialChanged());
  StoreAs(kSiteA, MakeToken("access-1", "refresh-1", 1700000000));
  m_model.Reload();
  EXPECT_FALSE(m_model.IsCredentialChanged());
  StoreAs(kSiteA, MakeToken("access-2", "refresh-2", 1700000700));
  EXPECT_TRUE(m_model.IsCredentialChanged());
  m_model.Reload();
  EXPECT_FALSE(m_model.IsCredentialChanged());
  EXPECT_EQ(m_model.GetTokenInfo().m_strAccessToken, "access-2");
}

TEST_F(OAuthDataModelTest, SignInKindComesFromTvoSSOFlag) {
  EXPECT_FALSE(m_model.IsPasswordLogin());  // missing
  kx::test::WriteDword(kPluginsKey, L"TvoSSOFlag", 0);
  EXPECT_TRUE(m_model.IsPasswordLogin());
  kx::test::WriteDword(kPluginsKey, L"TvoSSOFlag", 1);
  EXPECT_FALSE(m_model.IsPasswordLogin());
}

TEST_F(OAuthDataModelTest, SessionTicketForTheMigrationBelongsToTheSignedInServer) {
  SignInTo(kSiteA);
  ASSERT_TRUE(EncryptLoginUtil::SaveSessionTicket(L"stored-session-ticket"));
  auto cacheTicketFrom = [](const wchar_t* dns) {
    const std::wstring xml =
        std::wstring(L"<SSO_KX>\t\t<ticket>cached-ticket</ticket>\t\t<siteurl>acme</siteurl>") + L"<dns>" +
        dns + L"</dns></SSO_KX>";
    ASSERT_TRUE(setSSOTicket(CStringEx(xml.c_str())));
  };
  cacheTicketFrom(L"a.example.com");

  // Without the flag, and for a password user, the stored session ticket.
  EXPECT_EQ(Text(m_model.GetSKToken()), L"stored-session-ticket");
  kx::test::WriteDword(kPluginsKey, L"TvoSSOFlag", 0);
  EXPECT_EQ(Text(m_model.GetSKToken()), L"stored-session-ticket");

  kx::test::WriteDword(kPluginsKey, L"TvoSSOFlag", 1);
  EXPECT_EQ(Text(m_model.GetSKToken()), L"cached-ticket");
  cacheTicketFrom(L"A.Example.COM");
  EXPECT_EQ(Text(m_model.GetSKToken()), L"cached-ticket");
  cacheTicketFrom(L"a.example.com.evil.net");
  EXPECT_EQ(Text(m_model.GetSKToken()), L"");
  SignInTo(kSiteB);
  cacheTicketFrom(L"a.example.com");
  EXPECT_EQ(Text(m_model.GetSKToken()), L"");
}

TEST_F(OAuthDataModelTest, MigrationCleanUpRemovesTheTicketsButNotTheCredential) {
  SignInTo(kSiteA);
  ASSERT_TRUE(EncryptLoginUtil::SaveSessionTicket(L"stored-session-ticket"));
  ASSERT_TRUE(setSSOTicket(L"<SSO_KX><ticket>cached</ticket></SSO_KX>"));
  kx::test::WriteDword(kLogonKey, L"TICKETCOUNT", 12345);
  kx::test::WriteSz(kLogonKey, L"SaveTime", L"1700000000");
  StoreAs(kSiteA, MakeToken("access", "refresh"));

  m_model.DoActionAfterMigration();
  for (const auto& [key, name] :
       {std::pair{kPluginsKey, L"SKToken"}, std::pair{kPluginsKey, L"SKTokenV2"},
        std::pair{kLogonKey, L"XMLTICKETCRYPTV2"}, std::pair{kLogonKey, L"XMLTICKETCRYPT"},
        std::pair{kLogonKey, L"TICKETCOUNT"}, std::pair{kLogonKey, L"SaveTime"}}) {
    EXPECT_EQ(kx::test::ReadRaw(key, name).type, 0u) << name;
  }
  CStringEx ticket;
  EXPECT_FALSE(getSSOTicket(ticket));
  EXPECT_EQ(Text(m_model.GetAccessToken()), L"access");
}

TEST_F(OAuthDataModelTest, IdentityServiceTokenIsReadThroughTheSiblingCipher) {
  EXPECT_EQ(Text(m_model.GetZJAccessToken()), L"");
  CStringEx protectedToken;
  ASSERT_EQ(EncryptStringFuc(L"zj-access-token", protectedToken), S_OK);
  kx::test::WriteSz(kPluginsKey, L"ZJACTOKEN", protectedToken.GetString());
  EXPECT_EQ(Text(m_model.GetZJAccessToken()), L"zj-access-token");
  kx::test::SetSiblingPresent(false);
  EXPECT_EQ(Text(m_model.GetZJAccessToken()), L"");
  kx::test::SetSiblingPresent(true);
  kx::test::WriteSz(kPluginsKey, L"ZJACTOKEN", L"zj-access-token");
  EXPECT_EQ(Text(m_model.GetZJAccessToken()), L"");
}

TEST_F(OAuthDataModelTest, PasswordIsReadAndClearedThroughTheStoredLogin) {
  ASSERT_TRUE(EncryptLoginUtil::SavePassword(L"pa55word"));
  EXPECT_EQ(Text(m_model.GetPassword()), L"pa55word");
  m_model.ClearRegistryPassword();
  EXPECT_EQ(Text(m_model.GetPassword()), L"");
  EXPECT_EQ(kx::test::ReadRaw(kPluginsKey, L"PasswordV2").type, 0u);
}

TEST_F(OAuthDataModelTest, UserValuesAreReadFromThePluginKey) {
  EXPECT_EQ(Text(m_model.GetUserName()), L"");
  kx::test::WriteSz(kPluginsKey, L"UserName", L"ann");
  kx::test::WriteSz(kPluginsKey, L"UserEmail", L"ann@a.example.com");
  SignInTo(kSiteA);
  EXPECT_EQ(Text(m_model.GetUserName()), L"ann");
  EXPECT_EQ(Text(m_model.GetUserEmail()), L"ann@a.example.com");
  EXPECT_EQ(Text(m_model.GetSiteName()), kSiteA.url);
}

}  // namespace
