// Against the testbed's stand-in of the sibling module, put beside the test program or taken away.
#include "network/credentials/sibling_module.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "credential_test_support.h"
#include "foundation/crypto/encode_api.h"

namespace {

using kx::network::SiblingCall;

constexpr wchar_t kRecordKey[] = L"Software\\Tavro\\Testbed\\kxVEYUI";

bool SiblingIsLoaded() { return ::GetModuleHandleW(L"kxVEYUI64.dll") != nullptr; }

class SiblingModuleTest : public testing::Test {
 protected:
  void SetUp() override {
    kx::test::SetSiblingPresent(true);
    kx::test::DeleteKeyTree(kRecordKey);
  }
  void TearDown() override {
    ::SetEnvironmentVariableW(L"KXVEYUI_OAUTH_REPLY", nullptr);
    kx::test::DeleteKeyTree(kRecordKey);
  }
};

TEST_F(SiblingModuleTest, CipherRoundTripsAndReleasesTheModule) {
  const CStringEx strPlain(L"p\u00e4ss w\u00f6rd \u6d4b\u8bd5");
  CStringEx strProtected;
  ASSERT_EQ(EncryptStringFuc(strPlain, strProtected), S_OK);
  EXPECT_FALSE(SiblingIsLoaded());
  EXPECT_GT(strProtected.GetLength(), 0);
  EXPECT_LT(strProtected.Find(L"p\u00e4ss"), 0);

  CStringEx strBack(L"unchanged");
  ASSERT_EQ(DecryptStringFuc(strProtected, strBack), S_OK);
  EXPECT_EQ(strBack, strPlain);
  EXPECT_FALSE(SiblingIsLoaded());

  CStringEx strOut(L"unchanged");
  EXPECT_EQ(DecryptStringFuc(CStringEx(L"not a protected text"), strOut), E_FAIL);
  EXPECT_EQ(strOut, CStringEx(L"unchanged"));
  EXPECT_EQ(kx::network::SiblingDecryptString(L"not a protected text", strOut), SiblingCall::kRefused);
}

TEST_F(SiblingModuleTest, MissingModuleFailsEveryCallQuietly) {
  kx::test::SetSiblingPresent(false);
  CStringEx strOut(L"unchanged");
  EXPECT_EQ(EncryptStringFuc(CStringEx(L"secret"), strOut), E_FAIL);
  EXPECT_EQ(DecryptStringFuc(CStringEx(L"AQAAAA=="), strOut), E_FAIL);
  EXPECT_EQ(strOut, CStringEx(L"unchanged"));
  EXPECT_EQ(kx::network::SiblingEncryptString(L"secret", strOut), SiblingCall::kUnavailable);

  bool bCalled = false;
  EXPECT_FALSE(kx::network::SiblingGetOAuthTokenByEmbedBrowser(L"https://localhost:8443/acme",
                                                               [&](const std::wstring&) { bCalled = true; }));
  EXPECT_FALSE(bCalled);
  EXPECT_FALSE(kx::network::SiblingSetDefaultSetting(L"https://localhost:8443/acme", L"ada", L"<reply/>"));
  EXPECT_EQ(kx::test::ReadRaw(kRecordKey, L"DefaultSiteUrl").type, 0u);
}

TEST_F(SiblingModuleTest, EmbeddedSignInHandsTheReplyOverWhileTheModuleIsLoaded) {
  const std::wstring json = L"{\"access_token\":\"tok\",\"expires_in\":3600}";
  ::SetEnvironmentVariableW(L"KXVEYUI_OAUTH_REPLY", json.c_str());
  std::wstring reply;
  bool bLoadedDuringReply = false;
  ASSERT_TRUE(kx::network::SiblingGetOAuthTokenByEmbedBrowser(L"https://localhost:8443/acme",
                                                              [&](const std::wstring& text) {
                                                                reply = text;
                                                                bLoadedDuringReply = SiblingIsLoaded();
                                                              }));
  EXPECT_TRUE(bLoadedDuringReply);
  EXPECT_FALSE(SiblingIsLoaded());
  CStringEx decoded(reply.c_str());
  CEncodeApi::Base64DecodeUtf8(decoded);
  EXPECT_EQ(std::wstring(decoded.GetString()), json);
  EXPECT_EQ(kx::test::RawText(kx::test::ReadRaw(kRecordKey, L"SignInSiteUrl")),
            L"https://localhost:8443/acme");

  // A sign-in that the user abandons ends with an empty reply.
  ::SetEnvironmentVariableW(L"KXVEYUI_OAUTH_REPLY", nullptr);
  reply = L"before";
  ASSERT_TRUE(kx::network::SiblingGetOAuthTokenByEmbedBrowser(
      L"https://localhost:8443/acme", [&](const std::wstring& text) { reply = text; }));
  EXPECT_TRUE(reply.empty());
}

TEST_F(SiblingModuleTest, DefaultSettingReachesTheSibling) {
  ASSERT_TRUE(
      kx::network::SiblingSetDefaultSetting(L"https://localhost:8443/acme", L"ada", L"<reply>1</reply>"));
  EXPECT_EQ(kx::test::RawText(kx::test::ReadRaw(kRecordKey, L"DefaultSiteUrl")),
            L"https://localhost:8443/acme");
  EXPECT_EQ(kx::test::RawText(kx::test::ReadRaw(kRecordKey, L"DefaultUserId")), L"ada");
  const kx::test::RawValue length = kx::test::ReadRaw(kRecordKey, L"DefaultReplyLength");
  ASSERT_EQ(length.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(*reinterpret_cast<const DWORD*>(length.bytes.data()), 16u);
  EXPECT_FALSE(SiblingIsLoaded());
}

}  // namespace
