// The stored credential of a site, against the registry, the data-protection service and the key
// containers of the test prefix.
#include "network/oauth/oauth_registry.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <sddl.h>

#include <string>

#include "foundation/crypto/encrypt_func.h"
#include "network/credentials/credential_test_support.h"
#include "network/oauth/crypt_string.h"
#include "oauth_test_support.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace {

using kx::test::kSiteA;
using kx::test::MakeToken;
using kx::test::RawText;
using kx::test::ReadRaw;

constexpr char kAccess[] = "AT-9f8e7d6c5b4a";
constexpr char kRefresh[] = "RT-0a1b2c3d4e5f";

std::wstring NewestText(const wchar_t* key) {
  CStringEx out;
  return EncryptFunc::decrypt(RawText(ReadRaw(key, L"CredentialV2")).c_str(), out) ? out.GetString() : L"";
}

std::wstring OlderText(const wchar_t* key) {
  CStringEx out;
  CCryptString::Decrypt(RawText(ReadRaw(key, L"Credential")).c_str(), out);
  return out.GetString();
}

void StoreNewest(const wchar_t* key, const std::wstring& json) {
  CStringEx protectedText;
  ASSERT_TRUE(EncryptFunc::encrypt(json.c_str(), protectedText));
  kx::test::WriteSz(key, L"CredentialV2", protectedText.GetString());
}

void StoreOlder(const wchar_t* key, const std::wstring& json) {
  CStringEx protectedText;
  CCryptString::Encrypt(json.c_str(), protectedText);
  ASSERT_GT(protectedText.GetLength(), 0);
  kx::test::WriteSz(key, L"Credential", protectedText.GetString());
}

// A Base64 text in the data-protection layout that no key of this user opens.
constexpr wchar_t kForeignProtected[] = L"AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAA";

class OAuthRegistryTest : public kx::test::OAuthStoreTest {};

TEST_F(OAuthRegistryTest, CredentialIsStoredInBothProtectedFormsAndReadBack) {
  const kx::test::CTraceFile trace;
  TokenInfo stored = MakeToken(kAccess, kRefresh, 1700000000, 4102444800);
  stored.m_iTimeToLive = 3600;
  stored.m_strDisplayName = "Ann Lee";
  stored.m_strEmail = "ann@a.example.com";
  ASSERT_TRUE(COAuthRegistry::SetOAuthTokenInfo(kSiteA.server, kSiteA.siteName, stored));

  // Other modules of the suite read this exact text.
  const std::wstring json =
      L"{\n"
      L"   \"accessToken\" : \"AT-9f8e7d6c5b4a\",\n"
      L"   \"displayName\" : \"Ann Lee\",\n"
      L"   \"email\" : \"ann@a.example.com\",\n"
      L"   \"expireAtUTC\" : 4102444800,\n"
      L"   \"refreshToken\" : \"RT-0a1b2c3d4e5f\",\n"
      L"   \"scope\" : \"meeting:read meeting:write\",\n"
      L"   \"timeToLive\" : 3600,\n"
      L"   \"username\" : \"ann@a.example.com\"\n"
      L"}\n";
  EXPECT_EQ(NewestText(kSiteA.credentialKey), json);
  EXPECT_EQ(OlderText(kSiteA.credentialKey), json);
  for (const wchar_t* name : {L"CredentialV2", L"Credential", L"CredentialSaveTime"}) {
    EXPECT_EQ(ReadRaw(kSiteA.credentialKey, name).type, static_cast<DWORD>(REG_SZ)) << name;
  }
  EXPECT_EQ(RawText(ReadRaw(kSiteA.credentialKey, L"CredentialSaveTime")), L"1700000000");

  TokenInfo loaded;
  __int64 saveTime = 0;
  ASSERT_TRUE(COAuthRegistry::LoadForSite(kSiteA.server, kSiteA.siteName, loaded, saveTime));
  EXPECT_EQ(loaded.m_strAccessToken, kAccess);
  EXPECT_EQ(loaded.m_strRefreshToken, kRefresh);
  EXPECT_EQ(loaded.m_strUserName, stored.m_strUserName);
  EXPECT_EQ(loaded.m_strScope, stored.m_strScope);
  EXPECT_EQ(loaded.m_strDisplayName, "Ann Lee");
  EXPECT_EQ(loaded.m_strEmail, "ann@a.example.com");
  EXPECT_EQ(loaded.m_lExpireTimestamp, 4102444800);
  EXPECT_EQ(loaded.m_iTimeToLive, stored.m_iTimeToLive);
  EXPECT_EQ(saveTime, 1700000000);
  EXPECT_EQ(COAuthRegistry::GetCredentialSaveTime(kSiteA.server, kSiteA.siteName), 1700000000);

  for (const char* secret : {kAccess, kRefresh}) {
    const std::wstring wide(secret, secret + std::char_traits<char>::length(secret));
    EXPECT_TRUE(kx::test::FindSecretInRegistry(kx::test::kTavroKey, wide).empty()) << secret;
    EXPECT_FALSE(trace.Contains(secret)) << secret;
  }
  EXPECT_TRUE(trace.Contains("tokenInfo.m_strAccessToken.size()=15,"));
}

TEST_F(OAuthRegistryTest, UnreadableNewestFormFallsBackToTheOlderOneWhateverTheKeysLetterCase) {
  kx::test::WriteSz(kSiteA.credentialKey, L"CredentialV2", kForeignProtected);
  StoreOlder(kSiteA.credentialKey,
             L"{\"AccessToken\":\"old-form\",\"REFRESHTOKEN\":\"old-refresh\",\"timeToLive\":\"3600\","
             L"\"expireatutc\":9999999999,\"Scope\":42,\"UserName\":true}");
  kx::test::WriteSz(kSiteA.credentialKey, L"CredentialSaveTime", L"1699990000");

  TokenInfo loaded;
  __int64 saveTime = 0;
  ASSERT_TRUE(COAuthRegistry::LoadForSite(kSiteA.server, kSiteA.siteName, loaded, saveTime));
  EXPECT_EQ(loaded.m_strAccessToken, "old-form");
  EXPECT_EQ(loaded.m_strRefreshToken, "old-refresh");
  EXPECT_EQ(loaded.m_iTimeToLive, 3600);
  EXPECT_EQ(loaded.m_lExpireTimestamp, 9999999999);
  EXPECT_EQ(loaded.m_strScope, "42");
  EXPECT_EQ(loaded.m_strUserName, "true");
  EXPECT_EQ(saveTime, 1699990000);
}

TEST_F(OAuthRegistryTest, MembersOfOtherTypesGiveEmptyTextsAndFieldsWithoutMembersKeepTheirValues) {
  StoreNewest(kSiteA.credentialKey,
              L"{\"accessToken\":{\"nested\":1},\"refreshToken\":null,\"timeToLive\":5000000001,"
              L"\"expireAtUTC\":\"123\",\"unknown\":\"x\"}");
  TokenInfo loaded = MakeToken("before", "before-refresh", 5, 77);
  loaded.m_strEmail = "kept@a.example.com";
  __int64 saveTime = 31;
  ASSERT_TRUE(COAuthRegistry::LoadForSite(kSiteA.server, kSiteA.siteName, loaded, saveTime));
  EXPECT_EQ(loaded.m_strAccessToken, "");
  EXPECT_EQ(loaded.m_strRefreshToken, "");
  EXPECT_EQ(loaded.m_iTimeToLive, static_cast<int32_t>(5000000001LL));  // cut to 32 bits
  EXPECT_EQ(loaded.m_lExpireTimestamp, 77);                             // a text is no time
  EXPECT_EQ(loaded.m_strEmail, "kept@a.example.com");
  EXPECT_EQ(saveTime, 31);  // no save time stored
}

TEST_F(OAuthRegistryTest, NothingReadableLeavesTheRecordAndSaveTimeUnchanged) {
  struct Case {
    const char* name;
    std::wstring newest;  // JSON to protect as the newest form, when not empty
    const wchar_t* rawNewest;
    const wchar_t* older;
  };
  const Case cases[] = {
      {"nothing stored", L"", nullptr, nullptr},
      {"newest form of another key, no older form", L"", kForeignProtected, nullptr},
      {"both forms unreadable", L"", kForeignProtected, L"bm90IGEgcGFja2VkIHZhbHVl"},
      {"an array", L"[\"secret-in-array\"]", nullptr, nullptr},
      {"null", L"null", nullptr, nullptr},
      {"a number", L"42", nullptr, nullptr},
      {"not JSON", L"accessToken=secret-in-text", nullptr, nullptr},
      {"nested too deep", std::wstring(5000, L'[') + std::wstring(5000, L']'), nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    const kx::test::CTraceFile trace;
    if (!c.newest.empty()) StoreNewest(kSiteA.credentialKey, c.newest);
    if (c.rawNewest) kx::test::WriteSz(kSiteA.credentialKey, L"CredentialV2", c.rawNewest);
    if (c.older) kx::test::WriteSz(kSiteA.credentialKey, L"Credential", c.older);
    kx::test::WriteSz(kSiteA.credentialKey, L"CredentialSaveTime", L"1600000000");

    TokenInfo loaded = MakeToken("kept", "kept-refresh", 1, 2);
    __int64 saveTime = 99;
    EXPECT_FALSE(COAuthRegistry::LoadForSite(kSiteA.server, kSiteA.siteName, loaded, saveTime));
    EXPECT_EQ(loaded.m_strAccessToken, "kept");
    EXPECT_EQ(loaded.m_strRefreshToken, "kept-refresh");
    EXPECT_EQ(loaded.m_lExpireTimestamp, 2);
    EXPECT_EQ(saveTime, 99);
    EXPECT_FALSE(trace.Contains("secret-in"));
  }
}

TEST_F(OAuthRegistryTest, SaveThatCannotWriteChangesNothingAndFails) {
  ASSERT_TRUE(
      COAuthRegistry::SetOAuthTokenInfo(kSiteA.server, kSiteA.siteName, MakeToken("first", "r1", 1000)));
  const std::wstring newestBefore = RawText(ReadRaw(kSiteA.credentialKey, L"CredentialV2"));
  const std::wstring olderBefore = RawText(ReadRaw(kSiteA.credentialKey, L"Credential"));

  // The key lets its values be read but not written.
  kx::platform::CLocalMem readOnly;
  ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
      L"D:P(A;;KR;;;WD)(A;;RCWD;;;OW)", SDDL_REVISION_1, readOnly.Put(), nullptr));
  kx::platform::CRegKeyHandle key;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, kSiteA.credentialKey, 0, WRITE_DAC | READ_CONTROL, key.Put()),
            ERROR_SUCCESS);
  ASSERT_EQ(::RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, readOnly.Get()), ERROR_SUCCESS);
  kx::platform::CRegKeyHandle probe;
  const bool enforced = ::RegOpenKeyExW(HKEY_CURRENT_USER, kSiteA.credentialKey, 0, KEY_SET_VALUE,
                                        probe.Put()) != ERROR_SUCCESS;
  probe.Reset();

  const bool saved =
      COAuthRegistry::SetOAuthTokenInfo(kSiteA.server, kSiteA.siteName, MakeToken("second", "r2", 2000));

  kx::platform::CLocalMem open;
  ::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KA;;;WD)", SDDL_REVISION_1, open.Put(),
                                                         nullptr);
  ::RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, open.Get());
  key.Reset();
  if (!enforced) GTEST_SKIP() << "the registry of this system does not enforce key security";

  EXPECT_FALSE(saved);
  EXPECT_EQ(RawText(ReadRaw(kSiteA.credentialKey, L"CredentialV2")), newestBefore);
  EXPECT_EQ(RawText(ReadRaw(kSiteA.credentialKey, L"Credential")), olderBefore);
  EXPECT_EQ(RawText(ReadRaw(kSiteA.credentialKey, L"CredentialSaveTime")), L"1000");
}

TEST_F(OAuthRegistryTest, EmptySiteOrArgumentsAreRefused) {
  EXPECT_FALSE(COAuthRegistry::SetOAuthTokenInfo(L"", kSiteA.siteName, MakeToken("x", "y")));
  EXPECT_FALSE(COAuthRegistry::SetOAuthTokenInfo(kSiteA.server, nullptr, MakeToken("x", "y")));
  EXPECT_EQ(ReadRaw(L"SOFTWARE\\Tavro\\Plugins\\Logon\\_acme", L"CredentialV2").type, 0u);
  EXPECT_FALSE(COAuthRegistry::saveCredentialV2(nullptr, L"{}"));
  EXPECT_FALSE(COAuthRegistry::saveCredentialV2(kSiteA.credentialKey, nullptr));
  EXPECT_EQ(COAuthRegistry::GetCredentialSaveTime(kSiteA.server, kSiteA.siteName), 0);
}

}  // namespace
