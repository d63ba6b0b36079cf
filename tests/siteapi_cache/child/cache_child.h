// Runs kx_site_cache_child.exe, which lies beside the running test program, with the arguments; the
// object ends it (exit code 99) when it is still running at the end. Header-only, so that the
// end-to-end tests, which link nothing of the module's code, can start it as well.
#pragma once

#include <windows.h>

#include <string>

namespace kx::test {

class CCacheChild {
 public:
  explicit CCacheChild(const std::wstring& arguments) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"kx_site_cache_child.exe";
    std::wstring commandLine = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION info{};
    if (::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &info)) {
      ::CloseHandle(info.hThread);
      m_process = info.hProcess;
    }
  }
  ~CCacheChild() {
    if (!m_process) return;
    if (::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
      ::TerminateProcess(m_process, 99);
      ::WaitForSingleObject(m_process, INFINITE);
    }
    ::CloseHandle(m_process);
  }
  CCacheChild(const CCacheChild&) = delete;
  CCacheChild& operator=(const CCacheChild&) = delete;

  bool Started() const { return m_process != nullptr; }
  // Waits for the end (at most a minute) and gives the exit code; 0xFFFFFFFF when it did not end.
  DWORD Wait() {
    DWORD code = 0xFFFFFFFF;
    if (m_process && ::WaitForSingleObject(m_process, kMinute) == WAIT_OBJECT_0) {
      ::GetExitCodeProcess(m_process, &code);
    }
    return code;
  }

 private:
  static constexpr DWORD kMinute = 60000;
  HANDLE m_process = nullptr;
};

}  // namespace kx::test
