// A host process that ends with work in flight (a login waiting for the user, a support and a
// site-type query whose replies the site holds back, an identity-service login just started) ends
// promptly with its own exit code and leaves no process of its own behind.
#include <windows.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <string>

#include "e2e/module_package.h"
#include "e2e/signin_host.h"
#include "e2e/site_control.h"
#include "platform/unique_resource.h"
#include "stress/site_scripts.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

constexpr DWORD kStartMs = 30000;
// An ending process has nothing to wait for: the replies are held far longer than this.
constexpr DWORD kExitMs = 15000;
constexpr int kHeldReplyMs = 30000;

struct ExitCase {
  const char* name;
  const wchar_t* mode;
  DWORD code;
};

size_t RequestsAtSite(const std::wstring& path, const std::wstring& siteName) {
  std::string log;
  SiteControl(L"GET", L"/_kx/requests?path=" + path + L"&site=" + siteName, "", &log);
  return log.find(std::string(path.begin(), path.end())) != std::string::npos ? 1 : 0;
}

// The names of the processes that the child started and that still run.
std::string ChildrenOf(DWORD parent) {
  const kx::platform::CHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return "(no process list)";
  PROCESSENTRY32W entry{sizeof(entry)};
  std::string names;
  for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
       more = ::Process32NextW(snapshot.Get(), &entry)) {
    if (entry.th32ParentProcessID != parent || entry.th32ProcessID == parent) continue;
    const std::wstring name(entry.szExeFile);
    names += (names.empty() ? "" : ", ") + std::string(name.begin(), name.end());
  }
  return names;
}

class ProcessExit : public testing::TestWithParam<ExitCase> {};

TEST_P(ProcessExit, EndsPromptlyWithItsExitCodeWhileWorkIsInFlight) {
  const ExitCase& c = GetParam();
  const std::wstring origin = TestSiteOrigin();
  ASSERT_FALSE(origin.empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
  CModulePackage package({});
  const std::wstring tag = FreshSiteName(L"exit");
  const std::string narrowTag(tag.begin(), tag.end());
  // The support and site-type replies are held back until long after the child should be gone.
  const stress::CSiteScript support(
      "{\"match\":{\"path\":\"/dispatcher/FederatedSSO.do\",\"query\":{\"siteurl\":\"acme-" + narrowTag +
      "\",\"AT\":\"config\"}},\"delayMs\":" + std::to_string(kHeldReplyMs) + ",\"times\":1}");
  const stress::CSiteScript siteType("{\"match\":{\"path\":\"/TVOService/XMLService\"},\"delayMs\":" +
                                     std::to_string(kHeldReplyMs) + ",\"times\":1}");
  ASSERT_TRUE(support.Added() && siteType.Added());

  const std::wstring readyName = L"kx-stress-ready-" + tag;
  const std::wstring goName = L"kx-stress-go-" + tag;
  // Wine starts its desktop process (explorer.exe) from the first process of the session that makes
  // a window, and it stays a while after that process: a window of this program makes sure that the
  // desktop runs before the child and is not one of its processes.
  const kx::platform::CWindowHandle desktopUser(::CreateWindowExW(
      0, L"STATIC", L"exit test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(desktopUser);
  const kx::platform::CHandle ready(::CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
  const kx::platform::CHandle go(::CreateEventW(nullptr, TRUE, FALSE, goName.c_str()));
  ASSERT_TRUE(ready.Get() && go.Get());
  std::wstring command = L"\"" + BuildDir() + L"tests\\bin\\kx_stress_child.exe\" \"" + package.ModulePath() +
                         L"\" " + origin + L" " + tag + L" " + c.mode + L" " + std::to_wstring(c.code) +
                         L" " + readyName + L" " + goName;
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &info))
      << ::GetLastError();
  const kx::platform::CHandle thread(info.hThread);
  const kx::platform::CHandle child(info.hProcess);

  HANDLE startWait[] = {ready.Get(), child.Get()};
  ASSERT_EQ(::WaitForMultipleObjects(2, startWait, FALSE, kStartMs), WAIT_OBJECT_0)
      << "the child did not start";
  // Until the site holds the support and the site-type query and the login page was asked for; the
  // child's end would cut the wait short (it must not end before it is told to).
  const ULONGLONG deadline = ::GetTickCount64() + kStartMs;
  while (!(RequestsAtSite(L"/dispatcher/FederatedSSO.do", L"acme-" + tag) &&
           RequestsAtSite(L"/TVOService/XMLService", L"") &&
           RequestsAtSite(L"/dispatcher/FederatedSSO.do", L"form-" + tag))) {
    ASSERT_LT(::GetTickCount64(), deadline) << "the child's work did not reach the site";
    ASSERT_EQ(::WaitForSingleObject(child.Get(), 50), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the child ended early";
  }

  const ULONGLONG asked = ::GetTickCount64();
  ASSERT_TRUE(::SetEvent(go.Get()));
  ASSERT_EQ(::WaitForSingleObject(child.Get(), kExitMs), WAIT_OBJECT_0)
      << "the child hangs with work in flight";
  DWORD code = 0;
  ASSERT_TRUE(::GetExitCodeProcess(child.Get(), &code));
  EXPECT_EQ(code, c.code);
  EXPECT_LT(::GetTickCount64() - asked, static_cast<ULONGLONG>(kHeldReplyMs))
      << "it waited for the held replies";
  EXPECT_EQ(ChildrenOf(info.dwProcessId), "") << "a process of the child outlived it";
}

INSTANTIATE_TEST_SUITE_P(Ways, ProcessExit,
                         testing::Values(ExitCase{"ExitProcess", L"exit", 41},
                                         ExitCase{"ReturnFromMain", L"return", 42},
                                         ExitCase{"UnitThenExitProcess", L"unit-exit", 43},
                                         ExitCase{"UnitFreeLibraryThenExitProcess", L"unit-free-exit", 44}),
                         [](const testing::TestParamInfo<ExitCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kx::test
