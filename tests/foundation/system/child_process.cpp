#include "child_process.h"

#include "platform/module.h"

namespace kx::test {

namespace {
constexpr DWORD kEndedByTest = 99;
constexpr wchar_t kBlocking[] = L"block";
}  // namespace

std::wstring CChild::Blocking() { return kBlocking; }

std::wstring ChildFolder() { return kx::platform::ModuleFolder(nullptr); }

std::wstring ChildPath() { return ChildFolder() + kChildName; }

CChild::CChild(const std::wstring& arguments) {
  std::wstring commandLine = L"\"" + ChildPath() + L"\" " + arguments;
  std::wstring readyName;
  if (arguments == kBlocking) {
    static int counter = 0;
    readyName =
        L"KxTestChildReady" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
    m_ready.Reset(::CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
    commandLine += L" " + readyName;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(ChildPath().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
    return;
  }
  kx::platform::CHandle thread(info.hThread);
  m_process.Reset(info.hProcess);
  m_id = info.dwProcessId;
  // The child must be running, with its modules listed, before the tests look for it.
  if (m_ready) {
    HANDLE handles[] = {m_ready.Get(), m_process.Get()};
    ::WaitForMultipleObjects(2, handles, FALSE, INFINITE);
  }
}

CChild::~CChild() {
  if (m_process && ::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(m_process.Get(), kEndedByTest);
    ::WaitForSingleObject(m_process.Get(), INFINITE);
  }
}

DWORD CChild::ExitCode() const {
  ::WaitForSingleObject(m_process.Get(), INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(m_process.Get(), &code);
  return code;
}

}  // namespace kx::test
