// A process of its own for the user-agent tests: the agents are built once per process, so only a
// new process shows what they are with or without the version module. Writes the asynchronous and
// the blocking request's agent, each followed by a line feed, as UTF-16 to the file named by its
// argument; exit 0 when written.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "network/http/user_agent.h"
#include "platform/unique_resource.h"

int main() {
  constexpr int kUsage = 100;
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  const kx::platform::CLocalMem arguments(argv);
  if (!argv || argc != 2) return kUsage;
  const std::wstring text = std::wstring(GetHttpUserAgent().GetString()) + L"\n" +
                            kx::network::GetQuenlinkUserAgent().GetString() + L"\n";
  const kx::platform::CHandle file(
      ::CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return kUsage + 1;
  const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  DWORD written = 0;
  return ::WriteFile(file.Get(), text.data(), bytes, &written, nullptr) && written == bytes ? 0 : kUsage + 2;
}
