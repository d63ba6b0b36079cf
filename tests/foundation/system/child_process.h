// The process tests' child program (child/kx_test_child.cc), started independently of the code
// under test.
#pragma once

#include <windows.h>

#include <string>

#include "platform/unique_resource.h"

namespace kx::test {

inline constexpr wchar_t kChildName[] = L"kx_test_child.exe";

// The folder of the test program, where the child is built, with its trailing backslash.
std::wstring ChildFolder();
std::wstring ChildPath();

// A running child, ended (exit code 99) when the object goes unless it has ended before.
class CChild {
 public:
  explicit CChild(const std::wstring& arguments);
  // A child that runs until it is ended; the constructor returns once it is fully started.
  static std::wstring Blocking();
  ~CChild();
  CChild(const CChild&) = delete;
  CChild& operator=(const CChild&) = delete;
  HANDLE Process() const { return m_process.Get(); }
  DWORD Id() const { return m_id; }
  // Waits for the end (at most the test time-out) and gives the exit code.
  DWORD ExitCode() const;

 private:
  kx::platform::CHandle m_process;
  kx::platform::CHandle m_ready;
  DWORD m_id = 0;
};

}  // namespace kx::test
