// Runs the built kxsso-host.exe as its own process and collects what it printed.
#pragma once

#include <windows.h>

#include <string>

namespace kx::test {

struct HostRun {
  DWORD exitCode = 0;
  bool ended = false;  // false: it was still running at the limit and was ended
  std::string out;     // standard output, UTF-8
  std::string err;     // standard error, UTF-8
};

// The host as built, and the stand-in modules beside this test program.
std::wstring BuiltHostPath();
std::wstring FakeModulePath();
std::wstring PartialFakeModulePath();

// Runs `program arguments` (arguments already quoted as needed) and waits for its end.
HostRun RunHost(const std::wstring& program, const std::wstring& arguments);

}  // namespace kx::test
