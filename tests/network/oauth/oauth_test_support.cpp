#include "oauth_test_support.h"

#include "network/credentials/credential_test_support.h"

namespace kx::test {

TokenInfo MakeToken(const std::string& access, const std::string& refresh, int64_t saveTime,
                    int64_t expireTime) {
  TokenInfo info;
  info.m_strAccessToken = access;
  info.m_strRefreshToken = refresh;
  info.m_strUserName = "ann@a.example.com";
  info.m_strScope = "meeting:read meeting:write";
  info.m_lSaveTimestamp = saveTime;
  info.m_lExpireTimestamp = expireTime;
  info.m_iTimeToLive =
      static_cast<int32_t>(static_cast<uint64_t>(expireTime) - static_cast<uint64_t>(saveTime));
  return info;
}

int64_t UnixNow() {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  const uint64_t units = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return static_cast<int64_t>(units / 10000000 - 11644473600ull);
}

void OAuthStoreTest::SetUp() {
  SetSiblingPresent(true);
  EnsureKey(kLogonKey);
  Clean();
}

void OAuthStoreTest::TearDown() {
  SetSiblingPresent(true);
  Clean();
}

void OAuthStoreTest::Clean() {
  for (const TestSite* site : {&kSiteA, &kSiteB}) DeleteKeyTree(site->credentialKey);
  for (const wchar_t* name :
       {L"SiteName", L"UserName", L"UserEmail", L"FirstName", L"LastName", L"TvoSSOFlag", L"ZJACTOKEN",
        L"SKToken", L"SKTokenV2", L"Password", L"PasswordV2", L"SupportOAuth"}) {
    DeleteValue(kPluginsKey, name);
  }
  for (const wchar_t* name :
       {L"XMLTICKETCRYPTV2", L"XMLTICKETCRYPT", L"XMLTICKET", L"TICKETCOUNT", L"SaveTime"}) {
    DeleteValue(kLogonKey, name);
  }
}

void OAuthStoreTest::SignInTo(const TestSite& site) { WriteSz(kPluginsKey, L"SiteName", site.url); }

}  // namespace kx::test
