// url_recorder.exe: records the command line it was started with, then ends.
//
// Environment (inherited from the process that launched it, through the shell as well):
//   KX_URL_RECORD_FILE       the file that each start appends one record to (created when
//                            missing). Without it the program records nothing and exits with 2.
//   KX_URL_RECORD_SEMAPHORE  optional: the name of a semaphore that is released once after the
//                            record is written, so that a test can wait for each start.
//
// A record is UTF-8: the raw command line (GetCommandLineW), then each argument after the
// program's own name as CommandLineToArgvW splits them, every field preceded by the unit
// separator 0x1F, the record ended by the record separator 0x1E. It is appended in one write.
// The exit code is 0 when the record was written, 1 when it could not be.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "platform/unique_resource.h"

namespace {

constexpr char kFieldSeparator = '\x1f';
constexpr char kRecordSeparator = '\x1e';
constexpr int kExitRecorded = 0;
constexpr int kExitWriteFailed = 1;
constexpr int kExitNoRecordFile = 2;

std::wstring Environment(const wchar_t* name) {
  const DWORD units = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (units == 0) return {};
  std::wstring value(units, L'\0');
  const DWORD written = ::GetEnvironmentVariableW(name, value.data(), units);
  value.resize(written < units ? written : 0);
  return value;
}

std::string Utf8(const wchar_t* text) {
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
  out.resize(static_cast<size_t>(bytes) - 1);
  return out;
}

std::string MakeRecord() {
  const wchar_t* commandLine = ::GetCommandLineW();
  std::string record(1, kFieldSeparator);
  record += Utf8(commandLine);
  int count = 0;
  if (LPWSTR* args = ::CommandLineToArgvW(commandLine, &count)) {
    const kx::platform::CLocalMem argsOwner(args);
    for (int i = 1; i < count; ++i) {
      record += kFieldSeparator;
      record += Utf8(args[i]);
    }
  }
  record += kRecordSeparator;
  return record;
}

bool Append(const std::wstring& path, const std::string& record) {
  const kx::platform::CHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return ::WriteFile(file.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr) &&
         written == record.size();
}

void Signal(const std::wstring& name) {
  if (name.empty()) return;
  const kx::platform::CHandle semaphore(::OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, name.c_str()));
  if (semaphore) ::ReleaseSemaphore(semaphore.Get(), 1, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  const std::wstring path = Environment(L"KX_URL_RECORD_FILE");
  if (path.empty()) return kExitNoRecordFile;
  const bool written = Append(path, MakeRecord());
  Signal(Environment(L"KX_URL_RECORD_SEMAPHORE"));
  return written ? kExitRecorded : kExitWriteFailed;
}
