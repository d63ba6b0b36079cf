// What the token manager tests share: the test site's control interface (spoken through plain
// WinINet, apart from the code under test), a fixture that signs the user in to a site of its own
// and starts without any stored value, and waits that pump messages while they wait for an event.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "network/credentials/token_info.h"
#include "network/oauth/token_manager.h"
#include "platform/unique_resource.h"
#include "support/pump/message_pump.h"
#include "support/site/test_site.h"

namespace kx::test {

inline constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
inline constexpr wchar_t kLogonKey[] = L"SOFTWARE\\Tavro\\Plugins\\Logon";

inline constexpr char kAlice[] = "alice";
inline constexpr wchar_t kAlicePassword[] = L"alice-pass-1";

// --- The test site ---

// A site name that no other test used, of the given profile ("acme-tm17x..." takes acme's).
std::string UniqueSiteName(const char* lpszProfile = "acme");

struct CControlReply {
  DWORD dwStatus = 0;  // 0 when the site did not answer
  std::string body;
  Json::Value json;  // the body parsed, null when it is no JSON
};
CControlReply SiteControl(const wchar_t* lpszVerb, const std::string& path, const std::string& json = {});

// PUT /_kx/sites/NAME with the profile keys.
void SetSiteProfile(const std::string& site, const std::string& json);
// A token reply issued by the site for the user without a grant (the token endpoint's JSON text).
std::string IssueTokenReply(const std::string& site, const char* lpszUser = kAlice);
std::string IssueSessionTicket(const std::string& site, const char* lpszUser = kAlice);
// The site's grants, oldest first: {seq, time, type, user, granted, error, outcome}.
Json::Value SiteGrants(const std::string& site);
// The requests of the site to the path, oldest first.
Json::Value SiteRequests(const std::string& site, const std::string& path);
// The number of the site's latest request, and the requests to the path after a number, for
// requests that name no site.
int LastRequestSeq();
Json::Value RequestsSince(int nSeq, const std::string& path);

// --- Registry ---

void CleanRegistry();
void SetDword(const wchar_t* lpszName, DWORD dwValue);
DWORD GetDword(const wchar_t* lpszName, DWORD dwMissing = 0xFFFFFFFF);

// --- Waiting ---

// How long the token tests wait, pumping messages (support/pump/message_pump.h), for a token
// call, a registry change or a trace line: a refresh may wait for other processes first.
inline constexpr DWORD kTokenWaitMs = 60000;

// Signalled when a value under HKEY_CURRENT_USER\<subkey> (or below) changes.
class CRegistryChange {
 public:
  explicit CRegistryChange(const wchar_t* lpszSubKey);
  ~CRegistryChange();
  // Pumps messages until fnDone is true, checking it on every change; false after the time-out.
  bool PumpUntil(const std::function<bool()>& fnDone, DWORD dwTimeoutMs = kTokenWaitMs);

 private:
  bool Arm();
  kx::platform::CRegKeyHandle m_hKey;
  kx::platform::CHandle m_hEvent;
};

// Waits, pumping messages, until a file in the folder contains the text; the file's path, or empty
// after the time-out.
std::wstring PumpUntilFileContains(const std::wstring& folder, const std::string& text,
                                   DWORD dwTimeoutMs = kTokenWaitMs);

// Points the trace library at a file in a new folder of its own for its lifetime (child processes
// started meanwhile inherit it, or take a file of their own in the folder).
class CTraceFolder {
 public:
  CTraceFolder();
  ~CTraceFolder();
  CTraceFolder(const CTraceFolder&) = delete;
  CTraceFolder& operator=(const CTraceFolder&) = delete;
  const std::wstring& Path() const { return m_strPath; }  // ends with a backslash
  // Pumps messages until a trace file of the folder holds the text; that file, or empty.
  std::wstring WaitFor(const std::string& text, DWORD dwTimeoutMs = kTokenWaitMs) const {
    return PumpUntilFileContains(m_strPath, text, dwTimeoutMs);
  }

 private:
  std::wstring m_strPath;
  std::wstring m_strPrevious;
  bool m_bHadPrevious = false;
};

// The test starts with the user signed in to a site of its own with OAuth in use, and nothing else
// stored; the sibling module is taken away.
class TokenManagerTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stores the token reply as the site's credential, its access token already expired.
  TokenInfo StoreExpiredCredential(const std::string& tokenReply);
  // The stored credential and its save time.
  TokenInfo StoredCredential(__int64* pn64SaveTime = nullptr) const;
  // A password user (TvoSSOFlag 0) alice with the password given, or a single sign-on user.
  void SignInWithPassword(const wchar_t* lpszPassword);
  void SignInWithSingleSignOn();

  // Runs one refresh through RefreshAccessToken and waits for its callable; the HRESULT.
  static long Refresh(COAuthManager& manager);

  std::string m_strSite;      // the site name
  std::wstring m_strSiteUrl;  // "https://localhost:PORT/<site>"
  std::wstring m_strServer;   // "localhost:PORT"
};

}  // namespace kx::test
