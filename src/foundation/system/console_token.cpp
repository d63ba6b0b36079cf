#include "foundation/system/console_token.h"

#include <psapi.h>

#include <string_view>
#include <vector>

#include "foundation/system/user_context.h"
#include "platform/module.h"

namespace kx::system {

namespace {

constexpr DWORD kMaxProcesses = 1024;
constexpr DWORD kNoConsoleSession = 0xFFFFFFFF;
constexpr DWORD kUnknownSession = 0xFFFFFFFE;
constexpr wchar_t kShellName[] = L"explorer.exe";

bool IsShell(HANDLE hProcess) {
  wchar_t szPath[MAX_PATH] = {};
  DWORD dwUnits = MAX_PATH;
  if (!::QueryFullProcessImageNameW(hProcess, 0, szPath, &dwUnits)) return false;
  std::wstring_view path(szPath, dwUnits);
  size_t slash = path.find_last_of(L"\\/");
  std::wstring_view file = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
  return ::CompareStringOrdinal(file.data(), static_cast<int>(file.size()), kShellName, -1, TRUE) ==
         CSTR_EQUAL;
}

bool Qualifies(DWORD dwProcessId, HANDLE hProcess, DWORD dwConsoleSession) {
  if (dwConsoleSession == kUnknownSession) return IsShell(hProcess);
  DWORD dwSession = 0;
  return ::ProcessIdToSessionId(dwProcessId, &dwSession) && dwSession == dwConsoleSession;
}

}  // namespace

const char* ConsoleTokenFailureText(ConsoleTokenFailure failure) {
  switch (failure) {
    case ConsoleTokenFailure::kNoKernel32:
      return "CKXCallProcess::GetCurrentLogonUserToken: LoadSystemLibrary Kernel32.dll FAILED!\n";
    case ConsoleTokenFailure::kNoSession:
      return "CKXCallProcess::GetCurrentLogonUserToken: dwConsoleSessionId is 0xffffffff!\n";
    case ConsoleTokenFailure::kEnumFailed:
      return "CKXCallProcess::GetCurrentLogonUserToken: pfnEnumProcesses FAILED!\n";
    default:
      return nullptr;
  }
}

kx::platform::CHandle FindConsoleUserToken(ConsoleTokenFailure* pFailure) {
  DWORD dwConsoleSession = kUnknownSession;
  if (GetOSVersion() >= kOsWinXP) {
    HMODULE hKernel32 = ::GetModuleHandleW(L"Kernel32.dll");
    if (!hKernel32) {
      *pFailure = ConsoleTokenFailure::kNoKernel32;
      return {};
    }
    using GetConsoleSessionFn = DWORD(WINAPI*)();
    auto getConsoleSession =
        kx::platform::GetProc<GetConsoleSessionFn>(hKernel32, "WTSGetActiveConsoleSessionId");
    if (!getConsoleSession) {
      *pFailure = ConsoleTokenFailure::kNoEntryPoint;
      return {};
    }
    dwConsoleSession = getConsoleSession();
    if (dwConsoleSession == kNoConsoleSession) {
      *pFailure = ConsoleTokenFailure::kNoSession;
      return {};
    }
  }

  std::vector<DWORD> processIds(kMaxProcesses);
  DWORD cbFilled = 0;
  if (!::K32EnumProcesses(processIds.data(), static_cast<DWORD>(processIds.size() * sizeof(DWORD)),
                          &cbFilled)) {
    *pFailure = ConsoleTokenFailure::kEnumFailed;
    return {};
  }
  processIds.resize(cbFilled / sizeof(DWORD));
  for (DWORD dwProcessId : processIds) {
    kx::platform::CHandle process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, dwProcessId));
    if (!process || !Qualifies(dwProcessId, process.Get(), dwConsoleSession)) continue;
    kx::platform::CHandle token;
    if (::OpenProcessToken(process.Get(), TOKEN_ALL_ACCESS, token.Put())) {
      *pFailure = ConsoleTokenFailure::kNone;
      return token;
    }
  }
  *pFailure = ConsoleTokenFailure::kNotFound;
  return {};
}

}  // namespace kx::system
