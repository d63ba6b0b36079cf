// Test trace library. Appends "level|tag|text" records, each ended by a 0x1E byte so that pieces
// without a line feed stay visible, to the file named by the environment variable KX_TRACE_FILE.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/unique_resource.h"

namespace {

CRITICAL_SECTION g_lock;

void Append(unsigned int level, const char* tag, const char* text) {
  wchar_t path[MAX_PATH] = {};
  if (!::GetEnvironmentVariableW(L"KX_TRACE_FILE", path, MAX_PATH)) return;
  ::EnterCriticalSection(&g_lock);
  {
    const kx::platform::CHandle file(::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                   nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
      char head[64];
      int n = std::snprintf(head, sizeof(head), "%u|%s|", level, tag ? tag : "(null)");
      DWORD written = 0;
      ::WriteFile(file.Get(), head, static_cast<DWORD>(n), &written, nullptr);
      ::WriteFile(file.Get(), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
      ::WriteFile(file.Get(), "\x1e", 1, &written, nullptr);
    }
  }
  ::LeaveCriticalSection(&g_lock);
}

}  // namespace

extern "C" int __cdecl TVOTRACERAWA(unsigned int level, const char* tag, int, const char* text) {
  Append(level, tag, text ? text : "");
  return 0;
}

#ifndef KX_TRACE_PLAIN_ONLY
extern "C" int __cdecl TVOTRACERAWA_RESIDENT(unsigned int level, const char* tag, int, const char* text) {
  Append(level, tag, text ? text : "");
  return 0;
}
#endif

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) ::InitializeCriticalSection(&g_lock);
  // At process exit another module may still trace from its own detach handler.
  if (reason == DLL_PROCESS_DETACH && !reserved) ::DeleteCriticalSection(&g_lock);
  return TRUE;
}
