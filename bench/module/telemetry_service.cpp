#include "module/telemetry_service.h"

#include <windows.h>

#include "module/module_host.h"

namespace kx::bench {
namespace {

// From the benchmarks' bin folder (<build>\bench\bin) to the testbed's server.
constexpr wchar_t kServerFromBin[] = L"..\\..\\testbed\\telemetry\\kxSrv.exe";
constexpr DWORD kCommandWaitMs = 60000;

std::wstring ServerPath() { return ProgramFolder() + kServerFromBin; }

// The server's exit code for that switch; -1 when it could not be run or did not end in time.
long RunServer(const wchar_t* argument) {
  std::wstring command = L"\"" + ServerPath() + L"\" " + argument;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return -1;
  }
  DWORD code = static_cast<DWORD>(-1);
  if (::WaitForSingleObject(process.hProcess, kCommandWaitMs) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(process.hProcess, &code)) {
    code = static_cast<DWORD>(-1);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<long>(code);
}

}  // namespace

CTelemetryRegistration::CTelemetryRegistration() {
  if (::GetFileAttributesW(ServerPath().c_str()) == INVALID_FILE_ATTRIBUTES) {
    m_error = "the testbed's kxSrv.exe is not built";
    return;
  }
  const long code = RunServer(L"/RegServer");
  m_registered = code == 0;
  if (!m_registered) m_error = "kxSrv.exe /RegServer ended with " + std::to_string(code);
}

bool CTelemetryRegistration::RemoveLeftover() {
  return ::GetFileAttributesW(ServerPath().c_str()) == INVALID_FILE_ATTRIBUTES ||
         RunServer(L"/UnregServer") == 0;
}

CTelemetryRegistration::~CTelemetryRegistration() {
  if (m_registered) RunServer(L"/UnregServer");
}

}  // namespace kx::bench
