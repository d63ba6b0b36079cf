#include "foundation/system/call_process.h"

#include <windows.h>

#include <gtest/gtest.h>
// The SID text declarations need the base types first.
#include <sddl.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "foundation/system/call_proc_ex.h"
#include "platform/unique_resource.h"
#include "support/debug_output.h"
#include "support/fixtures.h"

namespace {

using kx::platform::CHandle;
using kx::system::kWaitInfinite;
using kx::system::kWaitNone;
using kx::system::kWaitPumping;
using kx::test::CChild;
using kx::test::ChildFolder;
using kx::test::ChildPath;
using kx::test::CTempDir;
using kx::test::CTraceFile;
using kx::test::kChildName;

std::wstring ProcessUser() {
  wchar_t name[260] = {};
  DWORD units = 260;
  ::GetUserNameW(name, &units);
  return name;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

TEST(CallProcess, TheSidOfThisProcessIsItsUsersSid) {
  CStringEx sid;
  ASSERT_TRUE(CKXCallProcess::GetProcessSID(::GetCurrentProcess(), sid));
  EXPECT_EQ(std::wstring(sid.GetString()).rfind(L"S-1-5-", 0), 0u) << sid.GetString();
  CStringEx logon;
  ASSERT_TRUE(CKXCallProcess::GetLogonSID(logon));
  EXPECT_EQ(logon, sid);
}

// The SID text of this process's user, found without the module's code.
std::wstring SystemSidText() {
  CHandle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put())) return L"";
  DWORD bytes = 0;
  ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &bytes);
  std::vector<BYTE> user(bytes);
  LPWSTR text = nullptr;
  if (bytes == 0 || !::GetTokenInformation(token.Get(), TokenUser, user.data(), bytes, &bytes) ||
      !::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) {
    return L"";
  }
  kx::platform::CLocalMem owner(text);
  return text;
}

// The pseudo handle's answer is kept after the first read; a handle of this process opened by its
// id is read afresh every time. Either way the caller gets the same text and the same trace lines.
TEST(CallProcess, TheKeptSidOfThisProcessTracesAndReadsAsAFreshOne) {
  const std::wstring expected = SystemSidText();
  ASSERT_FALSE(expected.empty());
  CHandle byId(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, ::GetCurrentProcessId()));
  ASSERT_TRUE(byId);
  const auto read = [&](HANDLE process) {
    CTraceFile trace;
    CStringEx sid;
    EXPECT_TRUE(CKXCallProcess::GetProcessSID(process, sid));
    EXPECT_EQ(std::wstring(sid.GetString()), expected);
    return trace.Text();
  };
  const std::string fresh = read(byId.Get());
  EXPECT_NE(fresh.find("--> CKXCallProcess::GetTokenSID"), std::string::npos) << fresh;
  EXPECT_EQ(read(::GetCurrentProcess()), fresh);
  EXPECT_EQ(read(::GetCurrentProcess()), fresh);
}

// Wine does not check the access rights of a process handle; a handle of another kind fails alike.
TEST(CallProcess, AHandleThatGivesNoTokenGivesNoSid) {
  CHandle notAProcess(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(notAProcess);
  CTraceFile trace;
  CStringEx sid(L"unchanged");
  EXPECT_FALSE(CKXCallProcess::GetProcessSID(notAProcess.Get(), sid));
  EXPECT_STREQ(sid.GetString(), L"unchanged");
  size_t lines = 0;
  for (const std::string& record : trace.Records()) {
    if (record.find("|CKXCallProcess::GetProcessSID OpenProcessToken fail,") != std::string::npos ||
        record.find("| CKXCallProcess::GetProcessSID OpenProcessToken fail,") != std::string::npos) {
      EXPECT_EQ(record.substr(0, 2), "2|");
      ++lines;
    }
  }
  EXPECT_EQ(lines, 1u) << trace.Text();
}

TEST(CallProcess, StartedProgramsRunInTheirFolderWithAQuotedCommandLine) {
  CTempDir dir;
  const std::wstring folder = dir.Path() + L"with blank\\";
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(::CopyFileW(ChildPath().c_str(), (folder + L"kx child.exe").c_str(), FALSE));
  const std::wstring out = dir.File(L"out.txt");
  const std::wstring arguments = L"write \"" + out + L"\"";

  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CKXCallProcess::TvoKXCreateProcess(folder.c_str(), L"kx child.exe", arguments.c_str(),
                                                 kWaitInfinite, &info));
  CHandle process(info.hProcess);
  CHandle thread(info.hThread);
  DWORD code = 1;
  ASSERT_TRUE(::GetExitCodeProcess(process.Get(), &code));
  EXPECT_EQ(code, 0u);

  std::string text = kx::test::ReadFileBytes(out);
  const size_t newline = text.find('\n');
  ASSERT_NE(newline, std::string::npos) << text;
  std::string expectedCommand = "\"" + std::string(folder.begin(), folder.end()) + "kx child.exe\" write \"" +
                                std::string(out.begin(), out.end()) + "\"";
  EXPECT_EQ(text.substr(0, newline), expectedCommand);
  std::string cwd = text.substr(newline + 1);
  while (!cwd.empty() && (cwd.back() == '\n' || cwd.back() == '\\')) cwd.pop_back();
  std::string expectedFolder(folder.begin(), folder.end() - 1);
  EXPECT_TRUE(SameText(std::wstring(cwd.begin(), cwd.end()),
                       std::wstring(expectedFolder.begin(), expectedFolder.end())))
      << cwd;
}

TEST(CallProcess, ExitCodesComeBackThroughEveryWayOfStarting) {
  const std::wstring folder = ChildFolder();
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(
      CKXCallProcess::TvoKXCreateProcess(folder.c_str(), kChildName, L"exit 7", kWaitInfinite, &info));
  CHandle process(info.hProcess);
  CHandle thread(info.hThread);
  DWORD code = 0;
  ASSERT_TRUE(::GetExitCodeProcess(process.Get(), &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(
      CKXCallProcess::TvoKXCreateProcess(folder.c_str(), kChildName, L"exit 8", kWaitInfinite, nullptr));

  code = 0;
  ASSERT_TRUE(CKXCallProcess::TvoKXShellExecuteEx(folder.c_str(), kChildName, L"exit 9", kWaitInfinite, FALSE,
                                                  &code));
  EXPECT_EQ(code, 9u);
  code = 0;
  ASSERT_TRUE(CCallProcEx::TvoShellEx(ChildPath().c_str(), L"exit 11", FALSE, kWaitInfinite, &code));
  EXPECT_EQ(code, 11u);

  EXPECT_FALSE(
      CKXCallProcess::TvoKXCreateProcess(folder.c_str(), L"no such program.exe", L"", kWaitNone, nullptr));
  EXPECT_FALSE(CKXCallProcess::TvoKXCreateProcess(folder.c_str(), nullptr, L"", kWaitNone, nullptr));
}

TEST(CallProcess, WaitingRefusesMissingHandles) {
  CTraceFile trace;
  EXPECT_FALSE(CKXCallProcess::TvoKXWaitForObjectExit(nullptr, kWaitInfinite, nullptr));
  EXPECT_FALSE(CKXCallProcess::TvoKXWaitForObjectExit(INVALID_HANDLE_VALUE, kWaitInfinite, nullptr));
  EXPECT_FALSE(CCallProcEx::TvoWaitForObjExit(nullptr, kWaitInfinite, nullptr));
  EXPECT_TRUE(trace.Contains("CKXCallProcess::TvoKXWaitForObjectExit: hProcess is NULL!\n"));
  EXPECT_TRUE(trace.Contains("CKXCallProcess::TvoKXWaitForObjectExit: hProcess is INVALID_HANDLE_VALUE!\n"));
}

// A window whose message sets an event, to show that a pumping wait dispatches messages.
LRESULT CALLBACK SetEventOnApp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    ::SetEvent(reinterpret_cast<HANDLE>(lParam));
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

TEST(CallProcess, APumpingWaitDispatchesTheThreadsMessages) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = SetEventOnApp;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"KxTestPumpingWait";
  ::RegisterClassW(&windowClass);
  kx::platform::CWindowHandle window(::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0,
                                                       HWND_MESSAGE, nullptr, nullptr, nullptr));
  ASSERT_TRUE(window);

  const std::wstring eventName = L"KxTestPumpingWait" + std::to_wstring(::GetCurrentProcessId());
  CHandle release(::CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
  ASSERT_TRUE(release);
  PROCESS_INFORMATION info{};
  const std::wstring arguments = L"wait-event " + eventName + L" 3";
  ASSERT_TRUE(CKXCallProcess::TvoKXCreateProcess(ChildFolder().c_str(), kChildName, arguments.c_str(),
                                                 kWaitNone, &info));
  CHandle process(info.hProcess);
  CHandle thread(info.hThread);
  // Only the window's message, dispatched during the wait, lets the child end.
  ::PostMessageW(window.Get(), WM_APP, 0, reinterpret_cast<LPARAM>(release.Get()));
  DWORD code = 0;
  ASSERT_TRUE(CKXCallProcess::TvoKXWaitForObjectExit(process.Get(), kWaitPumping, &code));
  EXPECT_EQ(code, 3u);
}

// A quit request met while waiting ends the wait and stays for the host's loop, with its own code.
TEST(CallProcess, APumpingWaitLeavesAQuitRequestWithItsExitCode) {
  CChild child(CChild::Blocking());
  ::PostQuitMessage(5);
  DWORD code = 0;
  ASSERT_TRUE(CKXCallProcess::TvoKXWaitForObjectExit(child.Process(), kWaitPumping, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  MSG msg{};
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST(CallProcess, RunningProcessesAreFoundByNameAndPathAndEnded) {
  CChild child(CChild::Blocking());
  ASSERT_TRUE(child.Process());
  DWORD id = 0;
  EXPECT_EQ(CKXCallProcess::TvoKXFindProcess(L"KX_TEST_CHILD.EXE", &id, FALSE), S_OK);
  EXPECT_EQ(id, child.Id());
  id = 0;
  EXPECT_EQ(CKXCallProcess::TvoKXFindProcess(kChildName, &id, TRUE), S_OK);
  EXPECT_EQ(id, child.Id());
  id = 0;
  EXPECT_EQ(CKXCallProcess::TvoKXFindProcessByExePath(ChildPath().c_str(), &id, FALSE), S_OK);
  EXPECT_EQ(id, child.Id());
  id = 0;
  EXPECT_EQ(CKXCallProcess::TvoKXFindProcessEx(kChildName, &id), S_OK);
  EXPECT_EQ(id, child.Id());
  EXPECT_TRUE(SameText(CKXCallProcess::GetProcessExePath(child.Id()).GetString(), ChildPath()));

  EXPECT_EQ(CKXCallProcess::TvoKXFindProcess(L"no-such-process.exe", &id, FALSE), E_FAIL);
  EXPECT_EQ(CKXCallProcess::TvoKXFindProcess(nullptr, &id, FALSE), E_INVALIDARG);
  EXPECT_EQ(CKXCallProcess::TvoKXFindProcessByExePath(L"", &id, FALSE), E_INVALIDARG);
  EXPECT_EQ(CKXCallProcess::TvoKXFindProcessEx(nullptr, &id), E_FAIL);

  EXPECT_TRUE(CKXCallProcess::TvoKXKillProcess(kChildName));
  EXPECT_EQ(child.ExitCode(), 0u);
  EXPECT_EQ(CKXCallProcess::TvoKXFindProcess(kChildName, &id, FALSE), E_FAIL);
  EXPECT_FALSE(CKXCallProcess::TvoKXKillProcess(kChildName, TRUE));

  kx::test::CDebugOutputCapture debug;
  EXPECT_FALSE(CKXCallProcess::TvoKillProcessByID(0));
  EXPECT_TRUE(debug.Contains("CKXCallProcess::TvoKillProcessByID: OpenProcess FAILED!"));
}

TEST(CallProcess, AccountsOfProcessesAreTheirUsers) {
  CChild child(CChild::Blocking());
  const std::wstring user = ProcessUser();
  std::wstring name;
  ASSERT_TRUE(CKXCallProcess::IsSysProcess(child.Id(), name));
  EXPECT_EQ(name, user);
  CStringEx account;
  ASSERT_TRUE(CKXCallProcess::IsSysProcess(child.Process(), account));
  EXPECT_STREQ(account.GetString(), user.c_str());
  EXPECT_FALSE(CKXCallProcess::IsSysProcess(child.Process()));
  EXPECT_TRUE(CKXCallProcess::IsCurrentLogonUserProcess(child.Id()));
  CStringEx owner;
  ASSERT_TRUE(CKXCallProcess::GetProcessUserName(kChildName, owner));
  EXPECT_STREQ(owner.GetString(), user.c_str());
  EXPECT_FALSE(CKXCallProcess::GetProcessUserName(L"no-such-process.exe", owner));
}

TEST(CallProcess, TokensAndEnvironmentBlocksOfThisProcess) {
  CHandle primary(CKXCallProcess::TvoKXOpenProcessToken(::GetCurrentProcess()));
  ASSERT_TRUE(primary);
  TOKEN_TYPE type{};
  DWORD bytes = 0;
  ASSERT_TRUE(::GetTokenInformation(primary.Get(), TokenType, &type, sizeof(type), &bytes));
  EXPECT_EQ(type, TokenPrimary);

  HANDLE logon = nullptr;
  ASSERT_TRUE(CKXCallProcess::GetCurrentLogonUserToken(logon));
  CHandle logonToken(logon);
  CStringEx logonSid;
  CStringEx processSid;
  ASSERT_TRUE(CKXCallProcess::GetTokenSID(logonToken.Get(), logonSid));
  ASSERT_TRUE(CKXCallProcess::GetProcessSID(::GetCurrentProcess(), processSid));
  EXPECT_EQ(logonSid, processSid);

  void* block = nullptr;
  ASSERT_TRUE(CKXCallProcess::TvoKXCreateEnvironmentBlock(&block, primary.Get(), FALSE));
  ASSERT_NE(block, nullptr);
  EXPECT_NE(static_cast<const wchar_t*>(block)[0], L'\0');
  EXPECT_TRUE(CKXCallProcess::TvoKXDestroyEnvironmentBlock(block));
  EXPECT_FALSE(CKXCallProcess::TvoKXDestroyEnvironmentBlock(nullptr));
}

// Wine lists no terminal-services sessions, so the active-session starts cannot run here; the
// start with a given token can.
TEST(CallProcess, AProgramStartsAsTheUserOfAGivenToken) {
  CHandle token(CKXCallProcess::TvoKXOpenProcessToken(::GetCurrentProcess()));
  ASSERT_TRUE(token);
  CTempDir dir;
  const std::wstring out = dir.File(L"as-user.txt");
  const std::wstring arguments = L"write \"" + out + L"\"";
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CKXCallProcess::TvoKXCreateProcessAsUser(token.Get(), ChildFolder().c_str(), kChildName,
                                                       arguments.c_str(), kWaitInfinite, TRUE, &info));
  CHandle process(info.hProcess);
  CHandle thread(info.hThread);
  DWORD code = 1;
  ASSERT_TRUE(::GetExitCodeProcess(process.Get(), &code));
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(kx::test::ReadFileBytes(out).empty());
  EXPECT_FALSE(CKXCallProcess::TvoKXCreateProcessAsUser(nullptr, ChildFolder().c_str(), kChildName, L"",
                                                        kWaitNone, FALSE, nullptr));
}

}  // namespace
