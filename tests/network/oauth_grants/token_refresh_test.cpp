// Refreshing the token against the test site: by refresh token, by password and through the
// sibling module, and the failures that decide between them.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "kxsso/settings.h"
#include "network/credentials/credential_test_support.h"
#include "network/credentials/encrypt_login_util.h"
#include "network/oauth/oauth_api_response_check.h"
#include "network/oauth/token_manager.h"
#include "token_test_support.h"

namespace kx::test {
namespace {

using TokenRefresh = TokenManagerTest;

// The grants as "type:outcome[:error]", oldest first.
std::vector<std::string> GrantLog(const std::string& site) {
  std::vector<std::string> log;
  for (const Json::Value& grant : SiteGrants(site)) {
    std::string line = grant["type"].asString() + ":" + grant["outcome"].asString();
    if (!grant["error"].asString().empty()) line += ":" + grant["error"].asString();
    log.push_back(line);
  }
  return log;
}

using Log = std::vector<std::string>;

// The grant types sent to the token endpoint after the request number, oldest first. A grant of
// a refresh token that the site never issued names no site, so this reads the whole log.
Log GrantTypesSince(int nSeq) {
  Log types;
  for (const Json::Value& request : RequestsSince(nSeq, "/authorization/oauth/token")) {
    const std::string body = request["body"].asString();
    const size_t start = body.find("grant_type=");
    types.push_back(start == std::string::npos ? body
                                               : body.substr(start + 11, body.find('&', start) - start - 11));
  }
  return types;
}

TEST_F(TokenRefresh, TwoClientsAtOnceCauseOneGrantAndBothGetItsResult) {
  SetSiteProfile(m_strSite, R"({"grantDelayMs": 500})");
  const TokenInfo old = StoreExpiredCredential(IssueTokenReply(m_strSite));
  auto manager = std::make_shared<COAuthManager>();
  ASSERT_TRUE(manager->NeedRefreshTokenFirstly());

  struct CCall {
    HANDLE hDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<long> hr{1};
    std::atomic<DWORD> dwThread{0};
  };
  CCall first;
  CCall second;
  for (CCall* call : {&first, &second}) {
    manager->RefreshAccessToken([call](long hr) {
      call->hr = hr;
      call->dwThread = ::GetCurrentThreadId();
      ::SetEvent(call->hDone);
    });
  }
  ASSERT_TRUE(PumpUntilSignalled(first.hDone, kTokenWaitMs));
  ASSERT_TRUE(PumpUntilSignalled(second.hDone, kTokenWaitMs));
  EXPECT_EQ(first.hr, S_OK);
  EXPECT_EQ(second.hr, S_OK);
  EXPECT_EQ(first.dwThread, second.dwThread);
  EXPECT_NE(first.dwThread, ::GetCurrentThreadId());

  EXPECT_EQ(GrantLog(m_strSite), (Log{"refresh_token:granted"}));
  const TokenInfo stored = StoredCredential();
  EXPECT_NE(stored.m_strAccessToken, old.m_strAccessToken);
  EXPECT_NE(stored.m_strRefreshToken, old.m_strRefreshToken);  // rotated
  EXPECT_FALSE(stored.m_strRefreshToken.empty());
  EXPECT_FALSE(manager->NeedRefreshTokenFirstly());
  EXPECT_STREQ(manager->GetLoginedSiteAccessToken().GetString(), Wide(stored.m_strAccessToken).c_str());

  // What went over the wire.
  const Json::Value requests = SiteRequests(m_strSite, "/authorization/oauth/token");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["body"].asString(),
            "grant_type=refresh_token&client_id=" + Narrow(kx::settings::kOAuthClientId) +
                "&refresh_token=" + old.m_strRefreshToken);
  EXPECT_EQ(requests[0]["method"].asString(), "POST");
  ::CloseHandle(first.hDone);
  ::CloseHandle(second.hDone);
}

TEST_F(TokenRefresh, AReplyWithoutARefreshTokenKeepsTheStoredOne) {
  SetSiteProfile(m_strSite, R"({"rotateRefreshTokens": false})");
  const TokenInfo old = StoreExpiredCredential(IssueTokenReply(m_strSite));
  auto manager = std::make_shared<COAuthManager>();
  ASSERT_EQ(Refresh(*manager), S_OK);
  TokenInfo stored = StoredCredential();
  EXPECT_NE(stored.m_strAccessToken, old.m_strAccessToken);
  EXPECT_EQ(stored.m_strRefreshToken, old.m_strRefreshToken);

  // It still works for the next refresh.
  StoreExpiredCredential(R"({"access_token":"stale","refresh_token":")" + old.m_strRefreshToken +
                         R"(","expires_in":3600})");
  ASSERT_EQ(Refresh(*manager), S_OK);
  EXPECT_EQ(GrantLog(m_strSite), (Log{"refresh_token:granted", "refresh_token:granted"}));
}

TEST_F(TokenRefresh, AnotherRefusalFailsWithoutFallingBack) {
  SetSiteProfile(m_strSite, R"({"refreshError": "temporarily_unavailable"})");
  SignInWithPassword(kAlicePassword);
  __int64 n64SaveTime = 0;
  const TokenInfo old = StoreExpiredCredential(IssueTokenReply(m_strSite));
  StoredCredential(&n64SaveTime);
  auto manager = std::make_shared<COAuthManager>();
  EXPECT_EQ(Refresh(*manager), E_FAIL);
  EXPECT_EQ(GrantLog(m_strSite), (Log{"refresh_token:refused:temporarily_unavailable"}));
  __int64 n64SaveTimeAfter = 0;
  const TokenInfo stored = StoredCredential(&n64SaveTimeAfter);
  EXPECT_EQ(stored.m_strAccessToken, old.m_strAccessToken);
  EXPECT_EQ(stored.m_strRefreshToken, old.m_strRefreshToken);
  EXPECT_EQ(n64SaveTimeAfter, n64SaveTime);
}

TEST_F(TokenRefresh, ARejectedRefreshTokenSendsAPasswordUserToThePasswordGrant) {
  SignInWithPassword(kAlicePassword);
  StoreExpiredCredential(R"({"access_token":"stale","refresh_token":"never-issued","expires_in":3600})");
  const int nSeq = LastRequestSeq();
  auto manager = std::make_shared<COAuthManager>();
  ASSERT_EQ(Refresh(*manager), S_OK);
  EXPECT_EQ(GrantTypesSince(nSeq), (Log{"refresh_token", "password"}));
  EXPECT_EQ(GrantLog(m_strSite), (Log{"password:granted"}));
  const TokenInfo stored = StoredCredential();
  EXPECT_NE(stored.m_strAccessToken, "stale");
  EXPECT_FALSE(stored.m_strRefreshToken.empty());
  EXPECT_NE(stored.m_strRefreshToken, "never-issued");
  EXPECT_EQ(EncryptLoginUtil::GetPassword().GetString(), std::wstring(kAlicePassword));

  const Json::Value requests = SiteRequests(m_strSite, "/authorization/oauth/token");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["body"].asString(),
            "grant_type=password&client_id=" + Narrow(kx::settings::kOAuthClientId) +
                "&password=alice-pass-1&site=" + m_strSite + "&username=alice");
}

TEST_F(TokenRefresh, WithoutAStoredRefreshTokenNoRefreshGrantIsSent) {
  SignInWithPassword(kAlicePassword);
  auto manager = std::make_shared<COAuthManager>();
  ASSERT_EQ(Refresh(*manager), S_OK);
  EXPECT_EQ(GrantLog(m_strSite), (Log{"password:granted"}));
  EXPECT_FALSE(StoredCredential().m_strAccessToken.empty());
}

TEST_F(TokenRefresh, ARejectedRefreshTokenSendsASingleSignOnUserToTheSiblingsSignIn) {
  SignInWithSingleSignOn();
  SetSiblingPresent(true);
  const std::string signInReply = IssueTokenReply(m_strSite);
  ::SetEnvironmentVariableW(L"KXVEYUI_OAUTH_REPLY", Wide(signInReply).c_str());
  StoreExpiredCredential(R"({"access_token":"stale","refresh_token":"never-issued","expires_in":3600})");
  const int nSeq = LastRequestSeq();
  auto manager = std::make_shared<COAuthManager>();
  ASSERT_EQ(Refresh(*manager), S_OK);

  const OAuthApiResult expected = COAuthApiResponseCheck::ParseResponse(Wide(signInReply).c_str());
  const TokenInfo stored = StoredCredential();
  EXPECT_EQ(stored.m_strAccessToken, expected.m_Info.m_strAccessToken);
  EXPECT_EQ(stored.m_strRefreshToken, expected.m_Info.m_strRefreshToken);
  EXPECT_EQ(GrantTypesSince(nSeq), (Log{"refresh_token"}));
  EXPECT_TRUE(GrantLog(m_strSite).empty());
  EXPECT_EQ(RawText(ReadRaw(L"Software\\Tavro\\Testbed\\kxVEYUI", L"SignInSiteUrl")).c_str(), m_strSiteUrl);
}

TEST_F(TokenRefresh, AnAbandonedSignInFailsAndClearsOnlyTheRejectedRefreshToken) {
  SignInWithSingleSignOn();
  SetSiblingPresent(true);  // no scripted reply: the user abandons the sign-in
  StoreExpiredCredential(R"({"access_token":"stale","refresh_token":"never-issued","expires_in":3600})");
  __int64 n64SaveTime = 0;
  StoredCredential(&n64SaveTime);
  auto manager = std::make_shared<COAuthManager>();
  EXPECT_EQ(Refresh(*manager), E_FAIL);

  __int64 n64SaveTimeAfter = 0;
  const TokenInfo stored = StoredCredential(&n64SaveTimeAfter);
  EXPECT_EQ(stored.m_strRefreshToken, "");
  EXPECT_EQ(stored.m_strAccessToken, "stale");
  EXPECT_EQ(n64SaveTimeAfter, n64SaveTime);
}

struct PasswordCase {
  const char* name;
  const wchar_t* password;  // stored password; NULL: stored only in the older form, then unreadable
  Log grantTypes;           // sent after the rejected refresh-token grant
  Log grants;               // the site's record of them
  bool bPasswordKept;
};

TEST_F(TokenRefresh, ThePasswordIsClearedOnlyWhenItIsKnownToBeWrong) {
  const PasswordCase cases[] = {
      {"sentinel", COAuthManager::kWrongPasswordSentinel, {}, {}, false},
      {"refused by the site",
       L"wrong-pass",
       {"password"},
       {"password:refused:invalid_username_or_password"},
       false},
      {"unreadable just now", nullptr, {}, {}, true},
  };
  for (const PasswordCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_strSite = UniqueSiteName();
    m_strSiteUrl = SiteOrigin() + L"/" + Wide(m_strSite);
    WriteSz(kPluginsKey, L"SiteName", m_strSiteUrl);
    if (c.password) {
      SignInWithPassword(c.password);
    } else {
      // The older form needs the sibling's cipher, which is gone when the refresh runs.
      SetSiblingPresent(true);
      SetDword(L"TvoSSOFlag", 0);
      WriteSz(kPluginsKey, L"UserName", L"alice");
      ASSERT_TRUE(EncryptLoginUtil::EncryptAndSaveData(EncryptLoginUtil::kPassword, kAlicePassword));
      SetSiblingPresent(false);
    }
    StoreExpiredCredential(R"({"access_token":"stale","refresh_token":"never-issued","expires_in":3600})");
    const int nSeq = LastRequestSeq();
    auto manager = std::make_shared<COAuthManager>();
    EXPECT_EQ(Refresh(*manager), COAuthApiResponseCheck::kInvalidUserNameOrPassword);

    Log expected{"refresh_token"};
    expected.insert(expected.end(), c.grantTypes.begin(), c.grantTypes.end());
    EXPECT_EQ(GrantTypesSince(nSeq), expected);
    EXPECT_EQ(GrantLog(m_strSite), c.grants);
    const bool bKept =
        ReadRaw(kPluginsKey, L"Password").type != 0 || ReadRaw(kPluginsKey, L"PasswordV2").type != 0;
    EXPECT_EQ(bKept, c.bPasswordKept);
    for (const wchar_t* name : {L"Password", L"PasswordV2"}) DeleteValue(kPluginsKey, name);
  }
}

TEST_F(TokenRefresh, ATokenThatAnotherProcessStoredMeanwhileIsTakenWithoutAGrant) {
  StoreExpiredCredential(IssueTokenReply(m_strSite));
  auto manager = std::make_shared<COAuthManager>();
  const CTraceFolder trace;
  // Another process holds the refresh and stores its token while this one waits.
  kx::oauth::CSessionEventLock other(COAuthManager::kRefreshEventName);
  ASSERT_TRUE(other.TryAcquire());
  struct CCall {
    HANDLE hDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<long> hr{1};
  } call;
  manager->RefreshAccessToken([&call](long hr) {
    call.hr = hr;
    ::SetEvent(call.hDone);
  });
  // The worker has read the token it started with and waits now.
  ASSERT_FALSE(trace.WaitFor("Before WaitForSingleObject").empty());
  const std::string fresh = IssueTokenReply(m_strSite);
  const TokenInfo stored = StoreExpiredCredential(fresh);
  other.Release();
  ASSERT_TRUE(PumpUntilSignalled(call.hDone, kTokenWaitMs));
  EXPECT_EQ(call.hr, S_OK);
  EXPECT_TRUE(GrantLog(m_strSite).empty());
  EXPECT_EQ(StoredCredential().m_strAccessToken, stored.m_strAccessToken);
  ::CloseHandle(call.hDone);
}

}  // namespace
}  // namespace kx::test
