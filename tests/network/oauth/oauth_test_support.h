// What the OAuth store tests share: two sites, a token record to store, and a fixture that starts
// every test with none of the values that the store reads or writes.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "network/credentials/token_info.h"

namespace kx::test {

inline constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
inline constexpr wchar_t kLogonKey[] = L"SOFTWARE\\Tavro\\Plugins\\Logon";
inline constexpr wchar_t kTavroKey[] = L"Software\\Tavro";

struct TestSite {
  const wchar_t* url;
  const wchar_t* server;
  const wchar_t* siteName;
  const wchar_t* credentialKey;
};
inline constexpr TestSite kSiteA = {L"https://a.example.com/acme", L"a.example.com", L"acme",
                                    L"SOFTWARE\\Tavro\\Plugins\\Logon\\a.example.com_acme"};
inline constexpr TestSite kSiteB = {L"https://b.example.com/beta", L"b.example.com", L"beta",
                                    L"SOFTWARE\\Tavro\\Plugins\\Logon\\b.example.com_beta"};

TokenInfo MakeToken(const std::string& access, const std::string& refresh, int64_t saveTime = 1700000000,
                    int64_t expireTime = 1700003600);

// The current UTC time in Unix seconds, from the system clock.
int64_t UnixNow();

class OAuthStoreTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  static void Clean();
  // "SiteName" as the sign-in of the suite leaves it.
  static void SignInTo(const TestSite& site);
};

}  // namespace kx::test
