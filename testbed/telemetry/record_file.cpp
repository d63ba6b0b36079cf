#include "record_file.h"

#include <string>

#include "platform/unique_resource.h"

namespace kx::telemetry_server {
namespace {

// Serialises the appends of every server process on the machine.
constexpr wchar_t kRecordMutexName[] = L"Local\\kxTestbed.TelemetryRecord";
constexpr DWORD kRecordMutexWaitMs = 10000;

std::wstring RecordFilePath() {
  wchar_t path[MAX_PATH] = {};
  DWORD size = sizeof(path) - sizeof(wchar_t);
  if (::RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, kRecordFileValue, RRF_RT_REG_SZ, nullptr, path,
                     &size) != ERROR_SUCCESS) {
    return {};
  }
  return path;
}

void AppendEscaped(std::wstring& line, const std::wstring& field) {
  for (wchar_t c : field) {
    switch (c) {
      case L'\\':
        line += L"\\\\";
        break;
      case L'\t':
        line += L"\\t";
        break;
      case L'\n':
        line += L"\\n";
        break;
      case L'\r':
        line += L"\\r";
        break;
      default:
        line += c;
    }
  }
}

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
  std::string utf8(bytes > 0 ? bytes : 0, '\0');
  if (bytes > 0) {
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr,
                          nullptr);
  }
  return utf8;
}

}  // namespace

void AppendRecord(const wchar_t* call, long id, const std::wstring& name, const std::wstring& value) {
  const std::wstring path = RecordFilePath();
  if (path.empty()) return;
  std::wstring line = call;
  line += L'\t';
  line += std::to_wstring(::GetCurrentProcessId());
  line += L'\t';
  line += std::to_wstring(id);
  line += L'\t';
  AppendEscaped(line, name);
  line += L'\t';
  AppendEscaped(line, value);
  line += L'\n';
  const std::string bytes = ToUtf8(line);

  const kx::platform::CHandle mutex(::CreateMutexW(nullptr, FALSE, kRecordMutexName));
  const DWORD wait = mutex ? ::WaitForSingleObject(mutex.Get(), kRecordMutexWaitMs) : WAIT_FAILED;
  {
    const kx::platform::CHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                   nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file) ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) ::ReleaseMutex(mutex.Get());
}

}  // namespace kx::telemetry_server
