// The URL-interface client's browser pages after a login-ticket reply: the login URL that carries
// the ticket and the join page appended to it, and their traced form.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/crypto/encode_api.h"
#include "siteapi/url/rv_url_ctrl.h"

namespace kx::test {
namespace {

// Builds the browser page URLs from a login-ticket record that the fixture fills in by hand as a
// successful reply would leave it. GetLoginURL gives the login page with the ticket, and
// GetJoinURL puts the join page behind its trailing MU=. The tests change the shared record
// between calls and build the URL again. EnforcePostFlag under this key keeps the password out of
// the join page, so the fixture clears it before and after a test.
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";

class CTestRecord : public CURLParam {
 public:
  ~CTestRecord() override = default;
};

class UrlClientBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"EnforcePostFlag");
    m_client.m_strServer = L"site.example";
    m_client.m_strSiteName = L"acme";
    m_client.m_strUserId = L"bob smith";
    m_pRecord = new CTestRecord;
    // The fixture's own reference, held until the Release in TearDown.
    m_pRecord->AddRef();
    // 1 stands for a successful reply; with 0 the login URL comes out empty.
    m_pRecord->m_nResult = 1;
    m_pRecord->m_strTicket = L"T1CKET";
    m_pRecord->m_strMeetingKey = L"12345";
    m_pRecord->m_nMHAtteID = 7;
  }
  void TearDown() override {
    m_pRecord->Release();
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"EnforcePostFlag");
  }
  std::wstring JoinUrl() {
    std::wstring url;
    EXPECT_TRUE(m_client.GetJoinURL(m_pRecord, url));
    return url;
  }

  CRvURLCtrl m_client;
  CTestRecord* m_pRecord = nullptr;
};

TEST_F(UrlClientBrowserTest, LoginUrlCarriesTheTicketOnlyAfterASuccessfulReply) {
  std::wstring url;
  ASSERT_TRUE(m_client.GetLoginURL(url, m_pRecord));
  EXPECT_EQ(url, L"https://site.example/acme/p.php?AT=LI&QID=bob+smith&TK=T1CKET&SPL=1&MU=");
  // A failed reply is no error of the call: it still returns true, but clears the URL left from
  // the call before. A missing user id makes it return false.
  m_pRecord->m_nResult = 0;
  ASSERT_TRUE(m_client.GetLoginURL(url, m_pRecord));
  EXPECT_EQ(url, L"");
  m_client.m_strUserId.clear();
  EXPECT_FALSE(m_client.GetLoginURL(url, m_pRecord));
}

TEST_F(UrlClientBrowserTest, JoinPageTakesTheJoinTicketOverThePassword) {
  m_pRecord->m_strMeetingPassword = L"m33t";
  m_pRecord->m_strName = L"Bob";
  std::wstring url = JoinUrl();
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(url.rfind(L"https://site.example/acme/p.php?AT=LI&QID=bob+smith&TK=T1CKET&SPL=1&MU=", 0), 0u)
      << url;
  EXPECT_NE(url.find(L"w.php"), std::wstring::npos);
  EXPECT_NE(url.find(L"MHAtteID"), std::wstring::npos);
  EXPECT_NE(url.find(L"MPW"), std::wstring::npos);
  EXPECT_NE(url.find(L"AN"), std::wstring::npos);

  m_pRecord->m_strJoinTicket = L"J01N";
  url = JoinUrl();
  EXPECT_NE(url.find(L"JTK"), std::wstring::npos);
  EXPECT_EQ(url.find(L"MPW"), std::wstring::npos);

  // Without the join ticket the password would be back, so its absence below is due to the flag
  // alone.
  m_pRecord->m_strJoinTicket.clear();
  const DWORD on = 1;
  ::RegSetKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"EnforcePostFlag", REG_DWORD, &on, sizeof(on));
  EXPECT_EQ(JoinUrl().find(L"MPW"), std::wstring::npos);
}

TEST_F(UrlClientBrowserTest, TracedPageUrlHidesTicketsAndPasswords) {
  m_pRecord->m_strMeetingPassword = L"m33tpass";
  const std::wstring traced = CEncodeApi::MaskLogText(CP_ACP, JoinUrl().c_str()).GetString();
  EXPECT_EQ(traced.find(L"T1CKET"), std::wstring::npos) << traced;
  EXPECT_EQ(traced.find(L"m33tpass"), std::wstring::npos) << traced;
  // The join ticket displaces the password, so the two secrets need a URL each.
  m_pRecord->m_strMeetingPassword.clear();
  m_pRecord->m_strJoinTicket = L"J01NT1CK";
  const std::wstring tracedJoin = CEncodeApi::MaskLogText(CP_ACP, JoinUrl().c_str()).GetString();
  EXPECT_EQ(tracedJoin.find(L"J01NT1CK"), std::wstring::npos) << tracedJoin;
}

}  // namespace
}  // namespace kx::test
