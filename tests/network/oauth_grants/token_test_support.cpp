#include "token_test_support.h"

#include <atomic>
#include <sstream>
#include <vector>

#include "network/credentials/credential_test_support.h"
#include "network/credentials/encrypt_login_util.h"
#include "network/oauth/oauth_api_response_check.h"
#include "network/oauth/oauth_registry.h"
#include "support/fixtures.h"

namespace kx::test {

namespace {

int64_t UnixNow() {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  const uint64_t units = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return static_cast<int64_t>(units / 10000000 - 11644473600ull);
}

}  // namespace

std::string UniqueSiteName(const char* lpszProfile) {
  static std::atomic<int> s_nNext{0};
  std::ostringstream name;
  name << lpszProfile << "-tm" << ::GetCurrentProcessId() << "x" << ::GetTickCount64() << "x" << ++s_nNext;
  return name.str();
}

CControlReply SiteControl(const wchar_t* lpszVerb, const std::string& path, const std::string& json) {
  CControlReply reply;
  reply.dwStatus = kx::test::SiteControl(lpszVerb, Wide(path), json, &reply.json, &reply.body);
  return reply;
}

void SetSiteProfile(const std::string& site, const std::string& json) {
  const CControlReply reply = SiteControl(L"PUT", "/_kx/sites/" + site, json);
  ASSERT_EQ(reply.dwStatus, 200u) << reply.body;
}

std::string IssueTokenReply(const std::string& site, const char* lpszUser) {
  const CControlReply reply =
      SiteControl(L"POST", "/_kx/sites/" + site + "/tokens", std::string("{\"user\":\"") + lpszUser + "\"}");
  EXPECT_EQ(reply.dwStatus, 201u) << reply.body;
  return reply.body;
}

std::string IssueSessionTicket(const std::string& site, const char* lpszUser) {
  const CControlReply reply =
      SiteControl(L"POST", "/_kx/sites/" + site + "/tickets", std::string("{\"user\":\"") + lpszUser + "\"}");
  EXPECT_EQ(reply.dwStatus, 201u) << reply.body;
  return reply.json["ticket"].asString();
}

Json::Value SiteGrants(const std::string& site) {
  const CControlReply reply = SiteControl(L"GET", "/_kx/sites/" + site + "/grants");
  EXPECT_EQ(reply.dwStatus, 200u) << reply.body;
  return reply.json["grants"];
}

Json::Value SiteRequests(const std::string& site, const std::string& path) {
  const CControlReply reply = SiteControl(L"GET", "/_kx/requests?site=" + site + "&path=" + path);
  EXPECT_EQ(reply.dwStatus, 200u) << reply.body;
  return reply.json["requests"];
}

int LastRequestSeq() {
  const CControlReply reply = SiteControl(L"GET", "/_kx/requests?since=999999999");
  EXPECT_EQ(reply.dwStatus, 200u) << reply.body;
  return reply.json["last"].asInt();
}

Json::Value RequestsSince(int nSeq, const std::string& path) {
  const CControlReply reply =
      SiteControl(L"GET", "/_kx/requests?since=" + std::to_string(nSeq) + "&path=" + path);
  EXPECT_EQ(reply.dwStatus, 200u) << reply.body;
  return reply.json["requests"];
}

CTraceFolder::CTraceFolder() {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  m_strPath = std::wstring(temp) + L"kx-oauth-trace-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
              std::to_wstring(::GetTickCount64()) + L"\\";
  ::CreateDirectoryW(m_strPath.c_str(), nullptr);
  wchar_t previous[MAX_PATH] = {};
  m_bHadPrevious = ::GetEnvironmentVariableW(L"KX_TRACE_FILE", previous, MAX_PATH) > 0;
  m_strPrevious = previous;
  ::SetEnvironmentVariableW(L"KX_TRACE_FILE", (m_strPath + L"trace.log").c_str());
}

CTraceFolder::~CTraceFolder() {
  ::SetEnvironmentVariableW(L"KX_TRACE_FILE", m_bHadPrevious ? m_strPrevious.c_str() : nullptr);
  WIN32_FIND_DATAW data{};
  {
    const kx::platform::CFindHandle hFind(::FindFirstFileW((m_strPath + L"*").c_str(), &data));
    if (hFind) {
      do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          ::DeleteFileW((m_strPath + data.cFileName).c_str());
      } while (::FindNextFileW(hFind.Get(), &data));
    }
  }
  ::RemoveDirectoryW(m_strPath.c_str());
}

void CleanRegistry() { DeleteKeyTree(L"Software\\Tavro"); }

void SetDword(const wchar_t* lpszName, DWORD dwValue) { WriteDword(kPluginsKey, lpszName, dwValue); }

DWORD GetDword(const wchar_t* lpszName, DWORD dwMissing) {
  const RawValue value = ReadRaw(kPluginsKey, lpszName);
  if (value.type != REG_DWORD || value.bytes.size() != sizeof(DWORD)) return dwMissing;
  return *reinterpret_cast<const DWORD*>(value.bytes.data());
}

CRegistryChange::CRegistryChange(const wchar_t* lpszSubKey) {
  EnsureKey(lpszSubKey);
  ::RegOpenKeyExW(HKEY_CURRENT_USER, lpszSubKey, 0, KEY_NOTIFY | KEY_READ, m_hKey.Put());
  m_hEvent.Reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
  Arm();
}

CRegistryChange::~CRegistryChange() = default;

bool CRegistryChange::Arm() {
  return m_hKey &&
         ::RegNotifyChangeKeyValue(m_hKey.Get(), TRUE, REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_NAME,
                                   m_hEvent.Get(), TRUE) == ERROR_SUCCESS;
}

bool CRegistryChange::PumpUntil(const std::function<bool()>& fnDone, DWORD dwTimeoutMs) {
  const ULONGLONG n64End = ::GetTickCount64() + dwTimeoutMs;
  while (!fnDone()) {
    const ULONGLONG n64Now = ::GetTickCount64();
    if (n64Now >= n64End || !PumpUntilSignalled(m_hEvent.Get(), static_cast<DWORD>(n64End - n64Now)))
      return fnDone();
    Arm();
  }
  return true;
}

std::wstring PumpUntilFileContains(const std::wstring& folder, const std::string& text, DWORD dwTimeoutMs) {
  const kx::platform::CChangeNotification hChange(::FindFirstChangeNotificationW(
      folder.c_str(), FALSE,
      FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_FILE_NAME));
  const ULONGLONG n64End = ::GetTickCount64() + dwTimeoutMs;
  std::wstring found;
  for (;;) {
    WIN32_FIND_DATAW data{};
    const kx::platform::CFindHandle hFind(::FindFirstFileW((folder + L"*").c_str(), &data));
    if (hFind) {
      do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::wstring path = folder + data.cFileName;
        const std::string content = ReadFileBytes(path);
        if (content.find(text) != std::string::npos) found = path;
      } while (found.empty() && ::FindNextFileW(hFind.Get(), &data));
    }
    const ULONGLONG n64Now = ::GetTickCount64();
    if (!found.empty() || n64Now >= n64End || !hChange) break;
    if (!PumpUntilSignalled(hChange.Get(), static_cast<DWORD>(n64End - n64Now))) break;
    ::FindNextChangeNotification(hChange.Get());
  }
  return found;
}

void TokenManagerTest::SetUp() {
  ASSERT_FALSE(SiteOrigin().empty()) << "KX_SITE_URL is not set: run the tests under ./dev exec";
  CleanRegistry();
  SetSiblingPresent(false);
  ::SetEnvironmentVariableW(L"KXVEYUI_OAUTH_REPLY", nullptr);
  m_strSite = UniqueSiteName();
  m_strSiteUrl = SiteOrigin() + L"/" + Wide(m_strSite);
  m_strServer = SiteOrigin().substr(std::wstring(L"https://").size());
  EnsureKey(kLogonKey);
  WriteSz(kPluginsKey, L"SiteName", m_strSiteUrl);
  SetDword(L"SupportOAuth", 1);
}

void TokenManagerTest::TearDown() {
  ::SetEnvironmentVariableW(L"KXVEYUI_OAUTH_REPLY", nullptr);
  SetSiblingPresent(false);
  CleanRegistry();
}

TokenInfo TokenManagerTest::StoreExpiredCredential(const std::string& tokenReply) {
  TokenInfo info = COAuthApiResponseCheck::ParseResponse(Wide(tokenReply).c_str()).m_Info;
  EXPECT_FALSE(info.m_strAccessToken.empty()) << tokenReply;
  info.m_lSaveTimestamp = UnixNow() - 7200;
  info.m_lExpireTimestamp = UnixNow() - 3600;
  EXPECT_TRUE(COAuthRegistry::SetOAuthTokenInfo(m_strServer.c_str(), Wide(m_strSite).c_str(), info));
  return info;
}

TokenInfo TokenManagerTest::StoredCredential(__int64* pn64SaveTime) const {
  TokenInfo info;
  __int64 n64SaveTime = 0;
  COAuthRegistry::LoadForSite(m_strServer.c_str(), Wide(m_strSite).c_str(), info, n64SaveTime);
  if (pn64SaveTime) *pn64SaveTime = n64SaveTime;
  return info;
}

void TokenManagerTest::SignInWithPassword(const wchar_t* lpszPassword) {
  SetDword(L"TvoSSOFlag", 0);
  WriteSz(kPluginsKey, L"UserName", L"alice");
  ASSERT_TRUE(EncryptLoginUtil::SavePassword(lpszPassword));
}

void TokenManagerTest::SignInWithSingleSignOn() { SetDword(L"TvoSSOFlag", 1); }

long TokenManagerTest::Refresh(COAuthManager& manager) {
  struct CResult {
    kx::platform::CHandle hDone{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<long> hr{1};
  };
  auto result = std::make_shared<CResult>();
  manager.RefreshAccessToken([result](long hr) {
    result->hr = hr;
    ::SetEvent(result->hDone.Get());
  });
  const bool bDone = PumpUntilSignalled(result->hDone.Get(), 90000);
  EXPECT_TRUE(bDone) << "the refresh did not call back";
  return bDone ? result->hr.load() : 1;
}

}  // namespace kx::test
