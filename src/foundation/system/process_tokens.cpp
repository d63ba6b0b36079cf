#include <windows.h>
// The snapshot and session declarations need the base types first.
#include <tlhelp32.h>
#include <wtsapi32.h>

#include <string>

#include "foundation/system/call_process.h"
#include "foundation/system/console_token.h"
#include "foundation/system/wts_memory.h"
#include "foundation/trace/trace.h"
#include "platform/unique_resource.h"

namespace {

using kx::platform::CHandle;

constexpr DWORD kNoSession = 0xFFFFFFFF;
constexpr wchar_t kShellName[] = L"explorer.exe";
constexpr char kNoEntryPointText[] =
    "CKXCallProcess::GetCurrentLogonUserToken: GetProcAddress WTSGetActiveConsoleSessionId FAILED!\n";
constexpr char kNotFoundText[] =
    "CKXCallProcess::GetCurrentLogonUserToken: no process of the session gave its token!\n";

void DebugLine(const std::wstring& text) { ::OutputDebugStringW(text.c_str()); }

// The token of the first explorer.exe of the session, for when the session service cannot give one.
CHandle ShellTokenOfSession(DWORD dwSession) {
  CHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return {};
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
       more = ::Process32NextW(snapshot.Get(), &entry)) {
    if (::CompareStringOrdinal(entry.szExeFile, -1, kShellName, -1, TRUE) != CSTR_EQUAL) continue;
    DWORD dwProcessSession = 0;
    if (!::ProcessIdToSessionId(entry.th32ProcessID, &dwProcessSession) || dwProcessSession != dwSession)
      continue;
    CHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, entry.th32ProcessID));
    if (!process) continue;
    CHandle token;
    if (::OpenProcessToken(process.Get(), TOKEN_ALL_ACCESS, token.Put())) return token;
  }
  return {};
}

}  // namespace

BOOL CKXCallProcess::GetCurrentLogonUserToken(HANDLE& hToken) {
  KX_SCOPE("CKXCallProcess::GetCurrentLogonUserToken");
  hToken = nullptr;
  kx::system::ConsoleTokenFailure failure = kx::system::ConsoleTokenFailure::kNone;
  CHandle token = kx::system::FindConsoleUserToken(&failure);
  if (!token) {
    const char* text = kx::system::ConsoleTokenFailureText(failure);
    KX_TRACE_WARNING(text                                                        ? text
                     : failure == kx::system::ConsoleTokenFailure::kNoEntryPoint ? kNoEntryPointText
                                                                                 : kNotFoundText);
    return FALSE;
  }
  hToken = token.Release();
  return TRUE;
}

BOOL CKXCallProcess::GetCurrentLogonUserToken2(HANDLE& hToken) {
  KX_SCOPE("CKXCallProcess::GetCurrentLogonUserToken2");
  hToken = nullptr;
  const DWORD dwSession = GetActiveSessionId();
  if (dwSession == kNoSession) {
    DebugLine(L"CKXCallProcess::GetCurrentLogonUserToken2: no active session!\n");
    return FALSE;
  }
  if (::WTSQueryUserToken(dwSession, &hToken) && hToken) {
    DebugLine(L"CKXCallProcess::GetCurrentLogonUserToken2: WTSQueryUserToken succeeded.\n");
    return TRUE;
  }
  hToken = nullptr;
  DebugLine(L"CKXCallProcess::GetCurrentLogonUserToken2: WTSQueryUserToken FAILED, ERROR is " +
            std::to_wstring(::GetLastError()) + L"!\n");
  CHandle token = ShellTokenOfSession(dwSession);
  if (!token) {
    DebugLine(L"CKXCallProcess::GetCurrentLogonUserToken2: no explorer.exe of the session gave its token!\n");
    return FALSE;
  }
  DebugLine(L"CKXCallProcess::GetCurrentLogonUserToken2: took the token of explorer.exe.\n");
  hToken = token.Release();
  return TRUE;
}

DWORD CKXCallProcess::GetActiveSessionId() {
  kx::system::CWtsMemory<WTS_SESSION_INFOW> sessions;
  DWORD dwCount = 0;
  if (!::WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, 1, sessions.Put(), &dwCount) || !sessions)
    return kNoSession;
  for (DWORD i = 0; i < dwCount; ++i) {
    if (sessions.Get()[i].State == WTSActive) return sessions.Get()[i].SessionId;
  }
  return kNoSession;
}

HANDLE CKXCallProcess::GetActiveUserToken() {
  const DWORD dwSession = GetActiveSessionId();
  if (dwSession == kNoSession) return nullptr;
  CHandle userToken;
  if (!::WTSQueryUserToken(dwSession, userToken.Put())) return nullptr;
  HANDLE hPrimary = nullptr;
  if (!::DuplicateTokenEx(userToken.Get(), MAXIMUM_ALLOWED | TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation,
                          TokenPrimary, &hPrimary)) {
    return nullptr;
  }
  return hPrimary;
}

HANDLE CKXCallProcess::TvoKXOpenProcessToken(HANDLE hProcess) {
  CHandle token;
  if (!::OpenProcessToken(hProcess, TOKEN_DUPLICATE | TOKEN_QUERY, token.Put())) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_DETAIL("CKXCallProcess::TvoKXOpenProcessToken OpenProcessToken fail", KX_VAR(dwError));
    return nullptr;
  }
  HANDLE hPrimary = nullptr;
  if (!::DuplicateTokenEx(token.Get(), MAXIMUM_ALLOWED, nullptr, SecurityIdentification, TokenPrimary,
                          &hPrimary)) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_DETAIL("CKXCallProcess::TvoKXOpenProcessToken DuplicateTokenEx fail", KX_VAR(dwError));
    return nullptr;
  }
  return hPrimary;
}
