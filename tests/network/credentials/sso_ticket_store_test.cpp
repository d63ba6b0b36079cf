// Against the registry and the data-protection service of the test prefix, with the sibling
// stand-in beside the test program or taken away.
#include "network/credentials/sso_ticket_store.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "credential_test_support.h"
#include "foundation/crypto/encrypt_func.h"
#include "network/credentials/sibling_module.h"
#include "support/fixtures.h"

namespace {

using kx::test::RawText;
using kx::test::ReadRaw;

constexpr wchar_t kLogon[] = L"SOFTWARE\\Tavro\\Plugins\\Logon";
constexpr wchar_t kTavro[] = L"Software\\Tavro";
constexpr wchar_t kTicket[] =
    L"<ticket><site>acme</site><sessionticket>AAABk9ZkTicket\u00e9Value42</sessionticket></ticket>";

std::wstring NewestOf(const wchar_t* name) {
  CStringEx out;
  return EncryptFunc::decrypt(RawText(ReadRaw(kLogon, name)).c_str(), out) ? out.GetString() : L"";
}

std::wstring OlderOf(const wchar_t* name) {
  CStringEx out;
  return DecryptStringFuc(CStringEx(RawText(ReadRaw(kLogon, name)).c_str()), out) == S_OK ? out.GetString()
                                                                                          : L"";
}

class SsoTicketStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    kx::test::SetSiblingPresent(true);
    kx::test::EnsureKey(kLogon);
    Clean();
  }
  void TearDown() override {
    kx::test::SetSiblingPresent(true);
    Clean();
  }
  static void Clean() {
    for (const wchar_t* name : {L"XMLTICKETCRYPTV2", L"XMLTICKETCRYPT", L"XMLTICKET"})
      kx::test::DeleteValue(kLogon, name);
  }
};

TEST_F(SsoTicketStoreTest, SavedTicketIsReadBackAndNeverStandsInTheClear) {
  const kx::test::CTraceFile trace;
  ASSERT_TRUE(setSSOTicket(CStringEx(kTicket)));
  EXPECT_EQ(ReadRaw(kLogon, L"XMLTICKETCRYPTV2").type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(ReadRaw(kLogon, L"XMLTICKETCRYPT").type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(OlderOf(L"XMLTICKETCRYPT"), kTicket);

  CStringEx strTicket;
  ASSERT_TRUE(getSSOTicket(strTicket));
  EXPECT_EQ(std::wstring(strTicket.GetString()), kTicket);

  EXPECT_TRUE(kx::test::FindSecretInRegistry(kTavro, L"AAABk9ZkTicket").empty());
  EXPECT_EQ(trace.Text().find("AAABk9ZkTicket"), std::string::npos);
  EXPECT_TRUE(trace.Contains("getSSOTicket REG_NEWEST_SSO_TICKET_KEY::decrypt success,str.GetLength()=" +
                             std::to_string(std::wstring(kTicket).size()) + ","));
}

TEST_F(SsoTicketStoreTest, UndecryptableNewestFormFallsBackToTheOlderAndRewritesBoth) {
  kx::test::WriteSz(kLogon, L"XMLTICKETCRYPTV2", L"AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAA");
  CStringEx strOlder;
  ASSERT_EQ(EncryptStringFuc(CStringEx(kTicket), strOlder), S_OK);
  kx::test::WriteSz(kLogon, L"XMLTICKETCRYPT", strOlder.GetString());

  CStringEx strTicket;
  ASSERT_TRUE(getSSOTicket(strTicket));
  EXPECT_EQ(std::wstring(strTicket.GetString()), kTicket);
  EXPECT_EQ(NewestOf(L"XMLTICKETCRYPTV2"), kTicket);
  EXPECT_NE(RawText(ReadRaw(kLogon, L"XMLTICKETCRYPT")), std::wstring(strOlder.GetString()));  // written anew
  EXPECT_EQ(OlderOf(L"XMLTICKETCRYPT"), kTicket);
}

class ClearTicketMigrationTest : public SsoTicketStoreTest, public testing::WithParamInterface<bool> {};

TEST_P(ClearTicketMigrationTest, ClearTicketIsStoredProtectedAndRemoved) {
  const bool bSibling = GetParam();
  kx::test::WriteSz(kLogon, L"XMLTICKET", kTicket);
  kx::test::SetSiblingPresent(bSibling);

  CStringEx strTicket;
  ASSERT_TRUE(getSSOTicket(strTicket));
  EXPECT_EQ(std::wstring(strTicket.GetString()), kTicket);
  EXPECT_EQ(ReadRaw(kLogon, L"XMLTICKET").type, 0u);
  EXPECT_EQ(NewestOf(L"XMLTICKETCRYPTV2"), kTicket);
  EXPECT_EQ(ReadRaw(kLogon, L"XMLTICKETCRYPT").type != 0, bSibling);
  EXPECT_TRUE(kx::test::FindSecretInRegistry(kTavro, L"AAABk9ZkTicket").empty());

  CStringEx strAgain;
  ASSERT_TRUE(getSSOTicket(strAgain));
  EXPECT_EQ(strAgain, strTicket);
}

INSTANTIATE_TEST_SUITE_P(Sibling, ClearTicketMigrationTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Present" : "Missing");
                         });

TEST_F(SsoTicketStoreTest, WithoutTheSiblingTheStaleOlderFormIsDeleted) {
  ASSERT_TRUE(setSSOTicket(CStringEx(L"<ticket>previous</ticket>")));
  kx::test::SetSiblingPresent(false);
  ASSERT_TRUE(setSSOTicket(CStringEx(kTicket)));
  EXPECT_EQ(ReadRaw(kLogon, L"XMLTICKETCRYPT").type, 0u);

  // Even with the newest form gone bad, the previous ticket cannot come back.
  kx::test::SetSiblingPresent(true);
  CStringEx strTicket;
  ASSERT_TRUE(getSSOTicket(strTicket));
  EXPECT_EQ(std::wstring(strTicket.GetString()), kTicket);
  kx::test::WriteSz(kLogon, L"XMLTICKETCRYPTV2", L"damaged");
  EXPECT_FALSE(getSSOTicket(strTicket));
}

TEST_F(SsoTicketStoreTest, NothingChangesWhenNoFormCanBeWritten) {
  ASSERT_TRUE(setSSOTicket(CStringEx(kTicket)));
  kx::test::WriteSz(kLogon, L"XMLTICKET", L"<ticket>legacy</ticket>");
  const kx::test::RawValue newest = ReadRaw(kLogon, L"XMLTICKETCRYPTV2");
  const kx::test::RawValue older = ReadRaw(kLogon, L"XMLTICKETCRYPT");

  EXPECT_FALSE(setSSOTicket(CStringEx(L"")));  // neither cipher protects an empty text
  EXPECT_EQ(ReadRaw(kLogon, L"XMLTICKETCRYPTV2").bytes, newest.bytes);
  EXPECT_EQ(ReadRaw(kLogon, L"XMLTICKETCRYPT").bytes, older.bytes);
  EXPECT_EQ(RawText(ReadRaw(kLogon, L"XMLTICKET")), L"<ticket>legacy</ticket>");
}

TEST_F(SsoTicketStoreTest, NoStoredTicketLeavesTheOutputAlone) {
  CStringEx strTicket(L"unchanged");
  EXPECT_FALSE(getSSOTicket(strTicket));
  EXPECT_EQ(strTicket, CStringEx(L"unchanged"));

  kx::test::SetSiblingPresent(false);
  kx::test::WriteSz(kLogon, L"XMLTICKETCRYPT", L"older form that needs the sibling");
  EXPECT_FALSE(getSSOTicket(strTicket));
  EXPECT_EQ(strTicket, CStringEx(L"unchanged"));
}

}  // namespace
