#include "host_process.h"

#include <thread>

#include "platform/module.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

using kx::platform::CHandle;

// Far above any run of the tests; only a hung host reaches it.
constexpr DWORD kRunLimitMs = 60000;
constexpr DWORD kEndedByTest = 99;

struct Pipe {
  CHandle read;
  CHandle write;
};

bool MakePipe(Pipe& pipe) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!::CreatePipe(&read, &write, &inherit, 0)) return false;
  pipe.read.Reset(read);
  pipe.write.Reset(write);
  // Only the child's end is inherited.
  return ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0) != FALSE;
}

void ReadAll(HANDLE pipe, std::string& into) {
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(pipe, buffer, sizeof(buffer), &got, nullptr) && got > 0) into.append(buffer, got);
}

}  // namespace

std::wstring BuiltHostPath() { return BuildDir() + L"examples\\host\\kxsso-host.exe"; }

std::wstring FakeModulePath() { return kx::platform::ModuleFolder(nullptr) + L"kxsso_fake.dll"; }

std::wstring PartialFakeModulePath() {
  return kx::platform::ModuleFolder(nullptr) + L"kxsso_fake_partial.dll";
}

HostRun RunHost(const std::wstring& program, const std::wstring& arguments) {
  HostRun run;
  Pipe out;
  Pipe err;
  if (!MakePipe(out) || !MakePipe(err)) return run;
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out.write.Get();
  startup.hStdError = err.write.Get();
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &info)) {
    run.err = "CreateProcessW failed: " + std::to_string(::GetLastError());
    return run;
  }
  CHandle process(info.hProcess);
  CHandle thread(info.hThread);
  // The child holds the write ends now; with ours closed, the reads end when the child's do.
  out.write.Reset();
  err.write.Reset();
  std::thread errReader([&] { ReadAll(err.read.Get(), run.err); });
  std::thread outReader([&] { ReadAll(out.read.Get(), run.out); });
  run.ended = ::WaitForSingleObject(process.Get(), kRunLimitMs) == WAIT_OBJECT_0;
  if (!run.ended) ::TerminateProcess(process.Get(), kEndedByTest);
  outReader.join();
  errReader.join();
  ::GetExitCodeProcess(process.Get(), &run.exitCode);
  return run;
}

}  // namespace kx::test
