// Many plug-in processes that need a token at the same moment, one of them killed in the middle of
// its grant.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "token_test_support.h"

namespace kx::test {
namespace {

constexpr int kProcesses = 16;
constexpr DWORD kFinishWaitMs = 120000;

// kProcesses clients, each with a trace file of its own, held at a start line.
class CClients {
 public:
  explicit CClients(const CTraceFolder& trace) {
    const std::wstring suffix =
        std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(::GetTickCount64());
    m_strReady = L"kx_test_clients_ready_" + suffix;
    m_strStart = L"kx_test_clients_start_" + suffix;
    m_hReady = ::CreateSemaphoreW(nullptr, 0, kProcesses, m_strReady.c_str());
    m_hStart = ::CreateEventW(nullptr, TRUE, FALSE, m_strStart.c_str());
    const std::wstring program = TestProgramFolder() + L"kx_oauth_token_client.exe";
    for (int i = 0; i < kProcesses; ++i) {
      const std::wstring traceFile = trace.Path() + L"client" + std::to_wstring(i) + L".log";
      ::SetEnvironmentVariableW(L"KX_TRACE_FILE", traceFile.c_str());
      std::wstring command = L"\"" + program + L"\" " + m_strReady + L" " + m_strStart;
      STARTUPINFOW startup{};
      startup.cb = sizeof(startup);
      PROCESS_INFORMATION process{};
      if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
        ADD_FAILURE() << "CreateProcess failed: " << ::GetLastError();
        continue;
      }
      ::CloseHandle(process.hThread);
      m_processes.push_back(process.hProcess);
      m_traceFiles.push_back(traceFile);
    }
    ::SetEnvironmentVariableW(L"KX_TRACE_FILE", (trace.Path() + L"trace.log").c_str());
  }
  ~CClients() {
    for (const HANDLE hProcess : m_processes) {
      ::TerminateProcess(hProcess, 99);
      ::CloseHandle(hProcess);
    }
    ::CloseHandle(m_hReady);
    ::CloseHandle(m_hStart);
  }
  CClients(const CClients&) = delete;
  CClients& operator=(const CClients&) = delete;

  // Waits until every client is ready, then lets them all go at once.
  bool Start() {
    for (size_t i = 0; i < m_processes.size(); ++i) {
      if (::WaitForSingleObject(m_hReady, kFinishWaitMs) != WAIT_OBJECT_0) return false;
    }
    return m_processes.size() == kProcesses && ::SetEvent(m_hStart);
  }
  // The client whose trace file is the one given; -1 when none.
  int ClientOf(const std::wstring& traceFile) const {
    for (size_t i = 0; i < m_traceFiles.size(); ++i) {
      if (_wcsicmp(m_traceFiles[i].c_str(), traceFile.c_str()) == 0) return static_cast<int>(i);
    }
    return -1;
  }
  void Kill(int nClient) {
    ::TerminateProcess(m_processes[nClient], 99);
    ::WaitForSingleObject(m_processes[nClient], kFinishWaitMs);
  }
  // The exit code of every client once all have ended; empty when some did not end in time.
  std::vector<DWORD> ExitCodes() const {
    if (::WaitForMultipleObjects(static_cast<DWORD>(m_processes.size()), m_processes.data(), TRUE,
                                 kFinishWaitMs) == WAIT_TIMEOUT) {
      return {};
    }
    std::vector<DWORD> codes;
    for (const HANDLE hProcess : m_processes) {
      DWORD dwCode = 0;
      ::GetExitCodeProcess(hProcess, &dwCode);
      codes.push_back(dwCode);
    }
    return codes;
  }

 private:
  static std::wstring TestProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring file = path;
    return file.substr(0, file.find_last_of(L'\\') + 1);
  }

  std::wstring m_strReady;
  std::wstring m_strStart;
  HANDLE m_hReady = nullptr;
  HANDLE m_hStart = nullptr;
  std::vector<HANDLE> m_processes;
  std::vector<std::wstring> m_traceFiles;
};

using ManyProcesses = TokenManagerTest;

TEST_F(ManyProcesses, SixteenThatNeedATokenAtOnceCauseOneGrantAndAllSucceed) {
  // The grant waits a little at the site, so that every client has read the token it starts with.
  SetSiteProfile(m_strSite, R"({"grantDelayMs": 1500})");
  StoreExpiredCredential(IssueTokenReply(m_strSite));
  const CTraceFolder trace;
  CClients clients(trace);
  ASSERT_TRUE(clients.Start());
  EXPECT_EQ(clients.ExitCodes(), std::vector<DWORD>(kProcesses, 0));

  const Json::Value grants = SiteGrants(m_strSite);
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0]["outcome"].asString(), "granted");
}

TEST_F(ManyProcesses, TheOthersFinishWhenTheRefreshingOneIsKilledMidGrant) {
  SetSiteProfile(m_strSite, R"({"grantDelayMs": 4000})");
  StoreExpiredCredential(IssueTokenReply(m_strSite));
  const CTraceFolder trace;
  CClients clients(trace);
  ASSERT_TRUE(clients.Start());

  // The client that sends the grant is the one holding the refresh events.
  const std::wstring sender = trace.WaitFor("--> COAuthManager::OAuthApiCall", kFinishWaitMs);
  const int nSender = clients.ClientOf(sender);
  ASSERT_GE(nSender, 0) << Narrow(sender);
  clients.Kill(nSender);

  std::vector<DWORD> expected(kProcesses, 0);
  expected[nSender] = 99;
  EXPECT_EQ(clients.ExitCodes(), expected);
  // One of them found the killed holder's mutex abandoned and took its events over.
  EXPECT_FALSE(trace.WaitFor("the holder died; taking the event over", 0).empty());

  // The killed client's grant, if it reached the site, was abandoned unspent; one other was granted.
  int nGranted = 0;
  for (const Json::Value& grant : SiteGrants(m_strSite)) {
    if (grant["granted"].asBool()) {
      ++nGranted;
    } else {
      EXPECT_EQ(grant["outcome"].asString(), "abandoned");
    }
  }
  EXPECT_EQ(nGranted, 1);
}

}  // namespace
}  // namespace kx::test
