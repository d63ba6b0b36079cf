#include <windows.h>
// The snapshot declarations need the base types first.
#include <tlhelp32.h>

#include <iterator>
#include <string>

#include "foundation/system/call_process.h"
#include "foundation/system/token_user.h"
#include "foundation/trace/trace.h"
#include "platform/unique_resource.h"

namespace {

using kx::platform::CHandle;

constexpr wchar_t kSystemAccount[] = L"SYSTEM";

bool AccountName(HANDLE hProcess, std::wstring& strUser) {
  DWORD dwError = ERROR_SUCCESS;
  if (kx::system::ProcessAccountName(hProcess, strUser, &dwError)) return true;
  wchar_t szLine[96] = {};
  _snwprintf(szLine, std::size(szLine) - 1,
             L"!!CKXCallProcess::IsSysProcess: LookupAccountSid FAILED. ERROR is %d!\n",
             static_cast<int>(dwError));
  ::OutputDebugStringW(szLine);
  return false;
}

}  // namespace

CStringEx CKXCallProcess::GetProcessExePath(DWORD dwProcessId) {
  CHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, dwProcessId));
  if (!snapshot) return {};
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  if (!::Module32FirstW(snapshot.Get(), &entry)) return {};
  return CStringEx(entry.szExePath);
}

BOOL CKXCallProcess::GetProcessUserName(const wchar_t* lpszProcessName, CStringEx& strUser) {
  KX_SCOPE("CKXCallProcess::GetProcessUserName",
           KX_NAMED("lpszProcessName", lpszProcessName ? lpszProcessName : L""));
  DWORD dwProcessId = 0;
  if (FAILED(TvoKXFindProcessEx(lpszProcessName, &dwProcessId))) {
    KX_TRACE_DETAIL("CKXCallProcess::GetProcessUserName fail at find process",
                    KX_NAMED("lpszProcessName", lpszProcessName ? lpszProcessName : L""));
    return FALSE;
  }
  CHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, dwProcessId));
  if (!process) {
    KX_TRACE_DETAIL("CKXCallProcess::GetProcessUserName fail at OpenProcess process",
                    KX_NAMED("lpszProcessName", lpszProcessName));
    return FALSE;
  }
  return IsSysProcess(process.Get(), strUser);
}

BOOL CKXCallProcess::IsSysProcess(DWORD dwProcessId, std::wstring& strUser) {
  CHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, dwProcessId));
  if (!process) return FALSE;
  return AccountName(process.Get(), strUser);
}

BOOL CKXCallProcess::IsSysProcess(HANDLE hProcess, CStringEx& strUser) {
  std::wstring strName;
  if (!AccountName(hProcess, strName)) return FALSE;
  strUser = strName.c_str();
  return TRUE;
}

BOOL CKXCallProcess::IsSysProcess(HANDLE hProcess) {
  std::wstring strName;
  if (!AccountName(hProcess, strName)) return FALSE;
  return ::CompareStringOrdinal(strName.c_str(), -1, kSystemAccount, -1, TRUE) == CSTR_EQUAL;
}

BOOL CKXCallProcess::IsCurrentLogonUserProcess(DWORD dwProcessId) {
  std::wstring strName;
  if (!IsSysProcess(dwProcessId, strName)) return FALSE;
  const std::wstring strCaller = kx::system::ProcessUserName();
  return !strCaller.empty() && strName == strCaller;
}
