#include <windows.h>
// The snapshot declarations need the base types first.
#include <tlhelp32.h>

#include <functional>
#include <vector>

#include "foundation/system/call_process.h"
#include "foundation/system/dll_handle.h"
#include "foundation/trace/trace.h"
#include "platform/module.h"
#include "platform/unique_resource.h"

namespace {

using kx::platform::CHandle;

constexpr DWORD kMaxProcesses = 1024;
constexpr DWORD kMaxModules = 1;

bool SameText(const wchar_t* a, const wchar_t* b) {
  return ::CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

// The first process of the snapshot for which `matches` holds (and, when asked, of the caller's user).
HRESULT FindInSnapshot(DWORD* pdwProcessId, BOOL bCurrentUserOnly,
                       const std::function<bool(const PROCESSENTRY32W&)>& matches) {
  CHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_WARNING("CKXCallProcess::TvoKXFindProcess: CreateToolhelp32Snapshot FAILED,", KX_VAR(dwError));
    return E_FAIL;
  }
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  if (!::Process32FirstW(snapshot.Get(), &entry)) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_WARNING("CKXCallProcess::TvoKXFindProcess: Process32First FAILED,", KX_VAR(dwError));
    return E_FAIL;
  }
  do {
    if (!matches(entry)) continue;
    if (bCurrentUserOnly && !CKXCallProcess::IsCurrentLogonUserProcess(entry.th32ProcessID)) continue;
    if (pdwProcessId) *pdwProcessId = entry.th32ProcessID;
    return S_OK;
  } while (::Process32NextW(snapshot.Get(), &entry));
  return E_FAIL;
}

}  // namespace

HRESULT CKXCallProcess::TvoKXFindProcess(const wchar_t* lpszName, DWORD* pdwProcessId,
                                         BOOL bCurrentUserOnly) {
  if (!lpszName) return E_INVALIDARG;
  return FindInSnapshot(pdwProcessId, bCurrentUserOnly, [lpszName](const PROCESSENTRY32W& entry) {
    return SameText(entry.szExeFile, lpszName);
  });
}

HRESULT CKXCallProcess::TvoKXFindProcessByExePath(const wchar_t* lpszPath, DWORD* pdwProcessId,
                                                  BOOL bCurrentUserOnly) {
  if (!lpszPath || !*lpszPath) return E_INVALIDARG;
  return FindInSnapshot(pdwProcessId, bCurrentUserOnly, [lpszPath](const PROCESSENTRY32W& entry) {
    CStringEx strPath = GetProcessExePath(entry.th32ProcessID);
    return strPath.GetLength() > 0 && SameText(strPath.GetString(), lpszPath);
  });
}

HRESULT CKXCallProcess::TvoKXFindProcessEx(const wchar_t* lpszName, DWORD* pdwProcessId) {
  using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
  using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
  using GetModuleBaseNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);
  HMODULE hPsapi = PsapiLibrary().Get();
  auto enumProcesses = kx::platform::GetProc<EnumProcessesFn>(hPsapi, "EnumProcesses");
  auto enumModules = kx::platform::GetProc<EnumProcessModulesFn>(hPsapi, "EnumProcessModules");
  auto baseName = kx::platform::GetProc<GetModuleBaseNameFn>(hPsapi, "GetModuleBaseNameW");
  if (!lpszName || !enumProcesses || !enumModules || !baseName) return E_FAIL;

  std::vector<DWORD> processIds(kMaxProcesses);
  DWORD cbFilled = 0;
  if (!enumProcesses(processIds.data(), static_cast<DWORD>(processIds.size() * sizeof(DWORD)), &cbFilled)) {
    return E_FAIL;
  }
  processIds.resize(cbFilled / sizeof(DWORD));
  for (DWORD dwProcessId : processIds) {
    CHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, dwProcessId));
    if (!process) continue;
    HMODULE modules[kMaxModules] = {};
    DWORD cbNeeded = 0;
    if (!enumModules(process.Get(), modules, sizeof(modules), &cbNeeded)) continue;
    wchar_t szName[MAX_PATH] = {};
    if (!baseName(process.Get(), modules[0], szName, MAX_PATH)) continue;
    if (!SameText(szName, lpszName)) continue;
    if (pdwProcessId) *pdwProcessId = dwProcessId;
    return S_OK;
  }
  return E_FAIL;
}

BOOL CKXCallProcess::TvoKXKillProcess(const wchar_t* lpszName) { return TvoKXKillProcess(lpszName, FALSE); }

BOOL CKXCallProcess::TvoKXKillProcess(const wchar_t* lpszName, BOOL bCurrentUserOnly) {
  DWORD dwProcessId = 0;
  if (FAILED(TvoKXFindProcess(lpszName, &dwProcessId, bCurrentUserOnly))) return FALSE;
  return TvoKillProcessByID(dwProcessId);
}

BOOL CKXCallProcess::TvoKillProcessByID(DWORD dwProcessId) {
  CHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, dwProcessId));
  if (!process) {
    ::OutputDebugStringW(L"CKXCallProcess::TvoKillProcessByID: OpenProcess FAILED!\n");
    return FALSE;
  }
  return ::TerminateProcess(process.Get(), 0);
}
