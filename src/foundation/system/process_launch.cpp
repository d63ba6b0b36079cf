#include <string>

#include "foundation/system/call_process.h"
#include "foundation/system/launch_command.h"
#include "foundation/system/shell_run.h"
#include "foundation/trace/trace.h"
#include "platform/module.h"
#include "platform/unique_resource.h"

namespace {

using kx::platform::CHandle;
using kx::platform::CModuleHandle;
using kx::system::CLaunchCommand;
using kx::system::MakeLaunchCommand;

constexpr wchar_t kUserDesktop[] = L"winsta0\\default";

const wchar_t* FolderOrNull(const CLaunchCommand& command) {
  return command.m_strFolder.empty() ? nullptr : command.m_strFolder.c_str();
}

// Owns an environment block made for a token.
class CEnvironmentBlock {
 public:
  CEnvironmentBlock() = default;
  CEnvironmentBlock(const CEnvironmentBlock&) = delete;
  CEnvironmentBlock& operator=(const CEnvironmentBlock&) = delete;
  ~CEnvironmentBlock() {
    if (m_pBlock) CKXCallProcess::TvoKXDestroyEnvironmentBlock(m_pBlock);
  }
  void** Put() { return &m_pBlock; }
  void* Get() const { return m_pBlock; }

 private:
  void* m_pBlock = nullptr;
};

// The process's handles to the caller or closed, then the wait; FALSE only when the start failed.
BOOL Finish(BOOL bStarted, PROCESS_INFORMATION& info, DWORD dwWaitType, PROCESS_INFORMATION* pInfo) {
  if (!bStarted) return FALSE;
  CKXCallProcess::TvoKXWaitForObjectExit(info.hProcess, dwWaitType, nullptr);
  kx::system::HandOver(info, pInfo);
  return TRUE;
}

}  // namespace

HMODULE CKXCallProcess::LoadSystemLibrary(const wchar_t* lpszName) {
  if (!lpszName || !*lpszName) return nullptr;
  wchar_t szFolder[MAX_PATH] = {};
  UINT nUnits = ::GetSystemDirectoryW(szFolder, MAX_PATH);
  if (nUnits == 0 || nUnits >= MAX_PATH) return nullptr;
  std::wstring path(szFolder, nUnits);
  if (path.back() != L'\\') path += L'\\';
  path += lpszName;
  return ::LoadLibraryW(path.c_str());
}

BOOL CKXCallProcess::TvoKXCreateEnvironmentBlock(void** ppEnvironment, HANDLE hToken, BOOL bInherit) {
  using CreateEnvironmentBlockFn = BOOL(WINAPI*)(void**, HANDLE, BOOL);
  if (!ppEnvironment) return FALSE;
  CModuleHandle userenv(LoadSystemLibrary(L"userenv.dll"));
  auto create = kx::platform::GetProc<CreateEnvironmentBlockFn>(userenv.Get(), "CreateEnvironmentBlock");
  if (!create) {
    ::OutputDebugStringW(L"CKXCallProcess::TvoKXCreateEnvironmentBlock: CreateEnvironmentBlock not found!\n");
    return FALSE;
  }
  if (!create(ppEnvironment, hToken, bInherit)) {
    ::OutputDebugStringW(L"CKXCallProcess::TvoKXCreateEnvironmentBlock: CreateEnvironmentBlock FAILED!\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CKXCallProcess::TvoKXDestroyEnvironmentBlock(void* pEnvironment) {
  using DestroyEnvironmentBlockFn = BOOL(WINAPI*)(void*);
  if (!pEnvironment) return FALSE;
  CModuleHandle userenv(LoadSystemLibrary(L"userenv.dll"));
  auto destroy = kx::platform::GetProc<DestroyEnvironmentBlockFn>(userenv.Get(), "DestroyEnvironmentBlock");
  if (!destroy) {
    ::OutputDebugStringW(
        L"CKXCallProcess::TvoKXDestroyEnvironmentBlock: DestroyEnvironmentBlock not found!\n");
    return FALSE;
  }
  if (!destroy(pEnvironment)) {
    ::OutputDebugStringW(L"CKXCallProcess::TvoKXDestroyEnvironmentBlock: DestroyEnvironmentBlock FAILED!\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CKXCallProcess::TvoKXCreateProcess(const wchar_t* lpszFolder, const wchar_t* lpszExeName,
                                        const wchar_t* lpszCommand, DWORD dwWaitType,
                                        PROCESS_INFORMATION* pInfo) {
  KX_SCOPE("CKXCallProcess::TvoKXCreateProcess", KX_NAMED("lpszExeName", lpszExeName ? lpszExeName : L""),
           KX_VAR(dwWaitType));
  auto command = MakeLaunchCommand(lpszFolder, lpszExeName, lpszCommand);
  if (!command) {
    KX_TRACE_WARNING("CKXCallProcess::TvoKXCreateProcess: the program does not exist");
    return FALSE;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  BOOL bStarted =
      ::CreateProcessW(command->m_strApplication.c_str(), command->m_strCommandLine.data(), nullptr, nullptr,
                       TRUE, NORMAL_PRIORITY_CLASS, nullptr, FolderOrNull(*command), &startup, &info);
  if (!bStarted) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_WARNING("CKXCallProcess::TvoKXCreateProcess: CreateProcess FAILED,", KX_VAR(dwError));
  }
  return Finish(bStarted, info, dwWaitType, pInfo);
}

BOOL CKXCallProcess::TvoKXCreateProcessAsUser(const wchar_t* lpszFolder, const wchar_t* lpszExeName,
                                              const wchar_t* lpszCommand, DWORD dwWaitType,
                                              PROCESS_INFORMATION* pInfo) {
  CHandle token(GetActiveUserToken());
  if (!token) {
    KX_TRACE_WARNING("CKXCallProcess::TvoKXCreateProcessAsUser: GetActiveUserToken FAILED");
    return FALSE;
  }
  return TvoKXCreateProcessAsUser(token.Get(), lpszFolder, lpszExeName, lpszCommand, dwWaitType, TRUE, pInfo);
}

BOOL CKXCallProcess::TvoKXCreateProcessAsUser(HANDLE hToken, const wchar_t* lpszFolder,
                                              const wchar_t* lpszExeName, const wchar_t* lpszCommand,
                                              DWORD dwWaitType, BOOL bUserEnvironment,
                                              PROCESS_INFORMATION* pInfo) {
  KX_SCOPE("CKXCallProcess::TvoKXCreateProcessAsUser",
           KX_NAMED("lpszExeName", lpszExeName ? lpszExeName : L""), KX_VAR(dwWaitType),
           KX_VAR(bUserEnvironment));
  if (!hToken) return FALSE;
  auto command = MakeLaunchCommand(lpszFolder, lpszExeName, lpszCommand);
  if (!command) {
    KX_TRACE_WARNING("CKXCallProcess::TvoKXCreateProcessAsUser: the program does not exist");
    return FALSE;
  }
  CEnvironmentBlock environment;
  if (bUserEnvironment && !TvoKXCreateEnvironmentBlock(environment.Put(), hToken, FALSE)) {
    KX_TRACE_WARNING("CKXCallProcess::TvoKXCreateProcessAsUser: no environment block for the user");
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.lpDesktop = const_cast<wchar_t*>(kUserDesktop);
  PROCESS_INFORMATION info{};
  BOOL bStarted =
      ::CreateProcessAsUserW(hToken, command->m_strApplication.c_str(), command->m_strCommandLine.data(),
                             nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS | CREATE_UNICODE_ENVIRONMENT,
                             environment.Get(), FolderOrNull(*command), &startup, &info);
  if (!bStarted) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_WARNING("CKXCallProcess::TvoKXCreateProcessAsUser: CreateProcessAsUser FAILED,",
                     KX_VAR(dwError));
  }
  return Finish(bStarted, info, dwWaitType, pInfo);
}

BOOL CKXCallProcess::LaunchExe(const wchar_t* lpszFolder, const wchar_t* lpszExeName,
                               const wchar_t* lpszCommandLine, DWORD dwWaitType) {
  KX_SCOPE("CKXCallProcess::LaunchExe", KX_NAMED("lpszExeName", lpszExeName ? lpszExeName : L""),
           KX_VAR(dwWaitType));
  auto command = MakeLaunchCommand(lpszFolder, lpszExeName, lpszCommandLine);
  if (!command) {
    KX_TRACE_WARNING("CKXCallProcess::LaunchExe: the program does not exist");
    return FALSE;
  }
  wchar_t szShort[MAX_PATH] = {};
  DWORD dwShort = ::GetShortPathNameW(command->m_strApplication.c_str(), szShort, MAX_PATH);
  if (dwShort > 0 && dwShort < MAX_PATH) command->m_strApplication = szShort;

  HANDLE hToken = nullptr;
  if (!GetCurrentLogonUserToken2(hToken)) {
    KX_TRACE_WARNING("CKXCallProcess::LaunchExe: GetCurrentLogonUserToken2 FAILED");
    return FALSE;
  }
  CHandle token(hToken);
  CEnvironmentBlock environment;
  if (!TvoKXCreateEnvironmentBlock(environment.Put(), token.Get(), FALSE)) {
    KX_TRACE_WARNING("CKXCallProcess::LaunchExe: TvoKXCreateEnvironmentBlock FAILED");
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.lpDesktop = const_cast<wchar_t*>(kUserDesktop);
  PROCESS_INFORMATION info{};
  const DWORD dwFlags = NORMAL_PRIORITY_CLASS | CREATE_UNICODE_ENVIRONMENT;
  BOOL bStarted = ::CreateProcessAsUserW(token.Get(), command->m_strApplication.c_str(),
                                         command->m_strCommandLine.data(), nullptr, nullptr, FALSE, dwFlags,
                                         environment.Get(), FolderOrNull(*command), &startup, &info);
  if (!bStarted) {
    DWORD dwError = ::GetLastError();
    KX_TRACE_WARNING("CKXCallProcess::LaunchExe: CreateProcessAsUser FAILED,", KX_VAR(dwError));
    bStarted = ::CreateProcessWithTokenW(token.Get(), 0, command->m_strApplication.c_str(),
                                         command->m_strCommandLine.data(), dwFlags, environment.Get(),
                                         FolderOrNull(*command), &startup, &info);
    if (!bStarted) {
      dwError = ::GetLastError();
      KX_TRACE_WARNING("CKXCallProcess::LaunchExe: CreateProcessWithToken FAILED,", KX_VAR(dwError));
    }
  }
  return Finish(bStarted, info, dwWaitType, nullptr);
}

BOOL CKXCallProcess::TvoKXShellExecuteEx(const wchar_t* lpszFolder, const wchar_t* lpszFile,
                                         const wchar_t* lpszCommandLine, DWORD dwWaitType, BOOL bElevate,
                                         DWORD* pdwExitCode) {
  KX_SCOPE("CKXCallProcess::TvoKXShellExecuteEx", KX_NAMED("lpszFile", lpszFile ? lpszFile : L""),
           KX_VAR(dwWaitType), KX_VAR(bElevate));
  if (!lpszFile || !*lpszFile) return FALSE;
  CStringEx strPath;
  if (lpszFolder && *lpszFolder) {
    strPath = lpszFolder;
    CStringEx::PathAppend(strPath, lpszFile);
  } else {
    strPath = lpszFile;
  }
  return kx::system::ShellRun(strPath.GetString(), lpszCommandLine, lpszFolder, bElevate, dwWaitType,
                              pdwExitCode);
}
