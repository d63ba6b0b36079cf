// The child process of the process tests. Commands:
//   exit N              end at once with exit code N
//   write FILE          write the command line and the working folder to FILE, then end with 0
//   wait-event NAME N   end with exit code N once the named event is set
//   block [READY]       set the named event READY (when given), then run until ended from outside
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/unique_resource.h"

namespace {

constexpr int kUsage = 100;

std::string Utf8(const wchar_t* text) {
  int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(bytes > 0 ? bytes - 1 : 0, '\0');
  if (bytes > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
  return out;
}

int Write(const char* path) {
  wchar_t folder[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, folder);
  std::string text = Utf8(::GetCommandLineW()) + "\n" + Utf8(folder) + "\n";
  const kx::platform::CHandle file(
      ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return kUsage + 1;
  DWORD written = 0;
  ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "write") == 0) return Write(argv[2]);
  if (argc >= 4 && std::strcmp(argv[1], "wait-event") == 0) {
    const kx::platform::CHandle event(::OpenEventA(SYNCHRONIZE, FALSE, argv[2]));
    if (!event) return kUsage + 2;
    ::WaitForSingleObject(event.Get(), INFINITE);
    return std::atoi(argv[3]);
  }
  if (argc >= 2 && std::strcmp(argv[1], "block") == 0) {
    if (argc >= 3) {
      const kx::platform::CHandle ready(::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]));
      if (!ready) return kUsage + 3;
      ::SetEvent(ready.Get());
    }
    for (;;) ::Sleep(INFINITE);
  }
  return kUsage;
}
