// Against the registry and the data-protection service of the test prefix, with the sibling
// stand-in beside the test program or taken away.
#include "network/credentials/encrypt_login_util.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "credential_test_support.h"
#include "foundation/crypto/encrypt_func.h"
#include "network/credentials/protected_blob_text.h"
#include "network/credentials/sibling_module.h"
#include "support/fixtures.h"

namespace {

using kx::test::RawText;
using kx::test::ReadRaw;

constexpr wchar_t kPlugins[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kMorvane[] = L"Software\\Tavro\\Morvane";
constexpr wchar_t kTavro[] = L"Software\\Tavro";

std::wstring NewerForm(const std::wstring& plain) {
  CStringEx out;
  EXPECT_TRUE(EncryptFunc::encrypt(plain.c_str(), out));
  return out.GetString();
}

std::wstring OlderForm(const std::wstring& plain) {
  CStringEx out;
  EXPECT_EQ(kx::network::SiblingEncryptString(plain.c_str(), out), kx::network::SiblingCall::kDone);
  return out.GetString();
}

// Protected data that this user cannot unprotect with the module's values.
std::wstring ForeignBlob(const std::string& plain) {
  std::vector<BYTE> bytes;
  EXPECT_TRUE(EncryptFunc::encrypt("another module's entropy", plain, bytes));
  std::string text(EncryptFunc::base64EncodedLength(bytes.size()) + 1, '\0');
  text.resize(
      EncryptFunc::base64Encode(text.data(), text.size(), bytes.data(), static_cast<UINT>(bytes.size())));
  return std::wstring(text.begin(), text.end());
}

std::wstring Unprotected(const kx::test::RawValue& value) {
  CStringEx out;
  return EncryptFunc::decrypt(RawText(value).c_str(), out) ? out.GetString() : L"";
}

class LoginValuesTest : public testing::Test {
 protected:
  void SetUp() override {
    kx::test::SetSiblingPresent(true);
    kx::test::EnsureKey(kPlugins);
    Clean();
  }
  void TearDown() override {
    kx::test::SetSiblingPresent(true);
    kx::test::EnsureKey(kPlugins);
    Clean();
  }
  static void Clean() {
    for (const wchar_t* name :
         {L"Password", L"PasswordV2", L"PasswordLen", L"SKToken", L"SKTokenV2", L"SupportOAuth"}) {
      kx::test::DeleteValue(kPlugins, name);
    }
    kx::test::DeleteValue(kMorvane, L"SKCreateTime");
    kx::test::DeleteValue(kMorvane, L"SKTimeToLive");
  }
};

struct FormPairCase {
  const char* label;
  std::function<bool(CStringEx)> save;
  std::function<CStringEx()> get;
  const wchar_t* older;
  const wchar_t* newer;
};

class LoginFormPairTest : public LoginValuesTest, public testing::WithParamInterface<FormPairCase> {};

TEST_P(LoginFormPairTest, SavesBothFormsAsBinaryAndNeverInTheClear) {
  const std::wstring secret = L"S3cret-\u00e9\u6d4b-value";
  const kx::test::CTraceFile trace;
  ASSERT_TRUE(GetParam().save(CStringEx(secret.c_str())));
  EXPECT_EQ(ReadRaw(kPlugins, GetParam().older).type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(ReadRaw(kPlugins, GetParam().newer).type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(Unprotected(ReadRaw(kPlugins, GetParam().newer)), secret);
  EXPECT_EQ(std::wstring(GetParam().get().GetString()), secret);

  EXPECT_TRUE(kx::test::FindSecretInRegistry(kTavro, secret).empty());
  EXPECT_EQ(trace.Text().find(kx::test::Utf8(secret)), std::string::npos);
  EXPECT_TRUE(trace.Contains("EncryptLoginUtil::DecryptAndGetData success,regName.c_str()=" +
                             kx::test::Utf8(GetParam().newer) + ","));
}

TEST_P(LoginFormPairTest, OlderFormAloneIsReadAndAlsoStoredInTheNewerForm) {
  kx::test::WriteBinaryText(kPlugins, GetParam().older, OlderForm(L"from-an-older-build"));
  EXPECT_EQ(std::wstring(GetParam().get().GetString()), L"from-an-older-build");
  EXPECT_EQ(Unprotected(ReadRaw(kPlugins, GetParam().newer)), L"from-an-older-build");
  EXPECT_EQ(ReadRaw(kPlugins, GetParam().older).type, static_cast<DWORD>(REG_BINARY));  // left in place
}

TEST_P(LoginFormPairTest, StringValuesOfOlderBuildsAreRead) {
  kx::test::WriteSz(kPlugins, GetParam().newer, NewerForm(L"written-as-a-string"));
  EXPECT_EQ(std::wstring(GetParam().get().GetString()), L"written-as-a-string");
  kx::test::DeleteValue(kPlugins, GetParam().newer);
  kx::test::WriteSz(kPlugins, GetParam().older, OlderForm(L"older-as-a-string"));
  EXPECT_EQ(std::wstring(GetParam().get().GetString()), L"older-as-a-string");
}

TEST_P(LoginFormPairTest, WithoutTheSiblingTheStaleOlderFormIsDeleted) {
  kx::test::WriteBinaryText(kPlugins, GetParam().older, OlderForm(L"previous"));
  kx::test::SetSiblingPresent(false);
  ASSERT_TRUE(GetParam().save(CStringEx(L"current")));
  EXPECT_EQ(ReadRaw(kPlugins, GetParam().older).type, 0u);
  kx::test::SetSiblingPresent(true);
  EXPECT_EQ(std::wstring(GetParam().get().GetString()), L"current");
}

TEST_P(LoginFormPairTest, NothingChangesWhenNeitherFormCanBeWritten) {
  ASSERT_TRUE(GetParam().save(CStringEx(L"kept")));
  const kx::test::RawValue older = ReadRaw(kPlugins, GetParam().older);
  const kx::test::RawValue newer = ReadRaw(kPlugins, GetParam().newer);
  EXPECT_FALSE(GetParam().save(CStringEx(L"")));  // neither cipher protects an empty text
  EXPECT_EQ(ReadRaw(kPlugins, GetParam().older).bytes, older.bytes);
  EXPECT_EQ(ReadRaw(kPlugins, GetParam().newer).bytes, newer.bytes);
  EXPECT_EQ(std::wstring(GetParam().get().GetString()), L"kept");
}

TEST_P(LoginFormPairTest, AMissingKeyIsNotCreated) {
  kx::test::DeleteKeyTree(kPlugins);
  EXPECT_FALSE(GetParam().save(CStringEx(L"nowhere")));
  HKEY key = nullptr;
  EXPECT_NE(::RegOpenKeyExW(HKEY_CURRENT_USER, kPlugins, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(GetParam().get().GetLength(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LoginFormPairTest,
    testing::Values(FormPairCase{"Password", EncryptLoginUtil::SavePassword, EncryptLoginUtil::GetPassword,
                                 L"Password", L"PasswordV2"},
                    FormPairCase{"SessionTicket", EncryptLoginUtil::SaveSessionTicket,
                                 EncryptLoginUtil::GetSessionTicket, L"SKToken", L"SKTokenV2"}),
    [](const testing::TestParamInfo<FormPairCase>& info) { return std::string(info.param.label); });

// What a stored value holds before GetPassword reads it.
enum class Stored { kNothing, kClear, kForeignBlob, kProtected };

struct ClearPasswordCase {
  const char* label;
  DWORD supportOAuth;
  Stored newer;
  Stored older;
  bool siblingPresent;
  const wchar_t* expected;  // empty: no password
};

class ClearPasswordTest : public LoginValuesTest, public testing::WithParamInterface<ClearPasswordCase> {};

TEST_P(ClearPasswordTest, OnlyAnUnprotectedTextIsTakenAsClearAndIsThenProtected) {
  const ClearPasswordCase& c = GetParam();
  auto store = [](const wchar_t* name, Stored what, bool older) {
    switch (what) {
      case Stored::kNothing:
        break;
      case Stored::kClear:
        kx::test::WriteSz(kPlugins, name, older ? L"clear-older" : L"clear-newer");
        break;
      case Stored::kForeignBlob:
        kx::test::WriteBinaryText(kPlugins, name, ForeignBlob("foreign"));
        break;
      case Stored::kProtected:
        kx::test::WriteBinaryText(kPlugins, name,
                                  older ? OlderForm(L"protected-older") : NewerForm(L"protected-newer"));
        break;
    }
  };
  store(L"PasswordV2", c.newer, false);
  store(L"Password", c.older, true);
  kx::test::WriteDword(kPlugins, L"SupportOAuth", c.supportOAuth);
  kx::test::SetSiblingPresent(c.siblingPresent);
  const kx::test::RawValue newerBefore = ReadRaw(kPlugins, L"PasswordV2");

  const std::wstring password = EncryptLoginUtil::GetPassword().GetString();
  EXPECT_EQ(password, c.expected);
  for (const wchar_t* clear : {L"clear-older", L"clear-newer"}) {
    if (password == clear)
      EXPECT_TRUE(kx::test::FindSecretInRegistry(kTavro, clear).empty()) << "left in the clear";
  }
  if (!password.empty()) {
    EXPECT_EQ(Unprotected(ReadRaw(kPlugins, L"PasswordV2")), password);
    if (c.siblingPresent) {
      CStringEx older;
      EXPECT_EQ(kx::network::SiblingDecryptString(RawText(ReadRaw(kPlugins, L"Password")).c_str(), older),
                kx::network::SiblingCall::kDone);
      EXPECT_EQ(std::wstring(older.GetString()), password) << "the older form holds another password";
    }
  } else {
    EXPECT_EQ(ReadRaw(kPlugins, L"PasswordV2").bytes, newerBefore.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearPasswordTest,
    testing::Values(
        ClearPasswordCase{"ClearNewerWithOAuth", 1, Stored::kClear, Stored::kNothing, true, L"clear-newer"},
        ClearPasswordCase{"ClearNewerWithOAuthNoSibling", 1, Stored::kClear, Stored::kNothing, false,
                          L"clear-newer"},
        ClearPasswordCase{"ClearNewerWithoutOAuth", 0, Stored::kClear, Stored::kNothing, true, L""},
        ClearPasswordCase{"ClearNewerBeforeTheOlderForm", 1, Stored::kClear, Stored::kProtected, true,
                          L"clear-newer"},
        ClearPasswordCase{"WithoutOAuthTheOlderFormBeforeClear", 0, Stored::kClear, Stored::kProtected, true,
                          L"protected-older"},
        ClearPasswordCase{"ForeignBlobIsNoPassword", 1, Stored::kForeignBlob, Stored::kNothing, true, L""},
        ClearPasswordCase{"OlderFormTriedBeforeClear", 1, Stored::kForeignBlob, Stored::kProtected, true,
                          L"protected-older"},
        ClearPasswordCase{"ClearOlderNeedsTheSibling", 1, Stored::kNothing, Stored::kClear, false, L""},
        ClearPasswordCase{"ClearOlderWithSibling", 1, Stored::kNothing, Stored::kClear, true, L"clear-older"},
        ClearPasswordCase{"OlderForeignBlobIsNoPassword", 1, Stored::kNothing, Stored::kForeignBlob, true,
                          L""}),
    [](const testing::TestParamInfo<ClearPasswordCase>& info) { return std::string(info.param.label); });

TEST_F(LoginValuesTest, OlderFormWithoutTheSiblingIsNeverAPassword) {
  kx::test::WriteBinaryText(kPlugins, L"Password", OlderForm(L"needs-the-sibling"));
  kx::test::WriteDword(kPlugins, L"SupportOAuth", 1);
  kx::test::SetSiblingPresent(false);
  EXPECT_EQ(EncryptLoginUtil::GetPassword().GetLength(), 0);
  kx::test::SetSiblingPresent(true);
  EXPECT_EQ(std::wstring(EncryptLoginUtil::GetPassword().GetString()), L"needs-the-sibling");
}

TEST_F(LoginValuesTest, KindsOutsideTheFourFail) {
  EXPECT_EQ(EncryptLoginUtil::ValueName(4), nullptr);
  EXPECT_EQ(EncryptLoginUtil::DecryptAndGetData(4).GetLength(), 0);
  EXPECT_FALSE(EncryptLoginUtil::EncryptAndSaveData(7, CStringEx(L"value")));
  EXPECT_STREQ(EncryptLoginUtil::ValueName(EncryptLoginUtil::kSessionTicketV2), L"SKTokenV2");
}

TEST_F(LoginValuesTest, ClearingRemovesBothFormsAndTheirCompanions) {
  ASSERT_TRUE(EncryptLoginUtil::SavePassword(CStringEx(L"pw")));
  ASSERT_TRUE(EncryptLoginUtil::SaveSessionTicket(CStringEx(L"sk")));
  kx::test::WriteDword(kPlugins, L"PasswordLen", 2);
  kx::test::WriteDword(kMorvane, L"SKCreateTime", 1);
  kx::test::WriteDword(kMorvane, L"SKTimeToLive", 2);

  EXPECT_TRUE(EncryptLoginUtil::ClearPasswordRegistry());
  for (const wchar_t* name : {L"Password", L"PasswordV2", L"PasswordLen"})
    EXPECT_EQ(ReadRaw(kPlugins, name).type, 0u);
  EXPECT_NE(ReadRaw(kPlugins, L"SKTokenV2").type, 0u);

  EXPECT_TRUE(EncryptLoginUtil::ClearSessionTicketRegistry());
  for (const wchar_t* name : {L"SKToken", L"SKTokenV2"}) EXPECT_EQ(ReadRaw(kPlugins, name).type, 0u);
  for (const wchar_t* name : {L"SKCreateTime", L"SKTimeToLive"}) EXPECT_EQ(ReadRaw(kMorvane, name).type, 0u);
  EXPECT_TRUE(EncryptLoginUtil::ClearPasswordRegistry());  // nothing left to delete is no error
}

TEST(ProtectedBlobText, RecognisesDataProtectionOutputOnly) {
  kx::test::SetSiblingPresent(true);
  EXPECT_TRUE(kx::network::IsProtectedBlobText(CStringEx(NewerForm(L"x").c_str())));
  EXPECT_TRUE(kx::network::IsProtectedBlobText(CStringEx(ForeignBlob("x").c_str())));
  EXPECT_TRUE(kx::network::IsProtectedBlobText(CStringEx(OlderForm(L"x").c_str())));
  for (const wchar_t* text :
       {L"", L"hunter2", L"QUJDREVGR0hJSktMTU5PUFFSU1RVVldY", L"AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAA!"}) {
    EXPECT_FALSE(kx::network::IsProtectedBlobText(CStringEx(text))) << text;
  }
}

}  // namespace
