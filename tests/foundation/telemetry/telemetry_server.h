// The testbed's telemetry service (testbed/telemetry, kxSrv.exe) for tests of its clients.
//
// CTelemetryServer registers the server for the current user of the test's prefix, points its
// record file at a new temporary file and reads back what the server received; the destructor
// stops the recording (the registration stays). The server records each call before it returns,
// so after a synchronous client call its line is already there; for calls made by other threads
// WaitForSentEvent waits on the record folder's change notifications.
//
// Tests that use it take the ctest resource lock "telemetry_server" (one prefix, one registry).
// Header-only, so that any test program can include it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace kx::test {

// One line of the record file (testbed/telemetry/record_file.h).
struct TelemetryRecord {
  std::wstring call;
  DWORD pid = 0;
  long id = 0;
  std::wstring name;
  std::wstring value;
};

// The metrics of one event id of one server process, in arrival order, with its send.
struct TelemetryEvent {
  DWORD pid = 0;
  long id = -1;
  std::vector<std::pair<std::wstring, std::wstring>> metrics;  // long values in decimal
  long kind = -1;                                              // -1 while not sent

  const std::wstring* Find(const std::wstring& name) const {
    for (const auto& metric : metrics) {
      if (metric.first == name) return &metric.second;
    }
    return nullptr;
  }
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (const auto& metric : metrics) names.push_back(metric.first);
    return names;
  }
};

class CTelemetryServer {
 public:
  static constexpr wchar_t kSettingsKey[] = L"Software\\kxTestbed\\Telemetry";
  static constexpr wchar_t kRecordFileValue[] = L"RecordFile";

  CTelemetryServer() : m_recordFile(m_dir.File(L"telemetry.log")) {
    m_ready = Register() && SetRecordFile(m_recordFile);
  }
  ~CTelemetryServer() { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettingsKey, kRecordFileValue); }
  CTelemetryServer(const CTelemetryServer&) = delete;
  CTelemetryServer& operator=(const CTelemetryServer&) = delete;

  // Registered and recording.
  bool Ready() const { return m_ready; }

  std::vector<TelemetryRecord> Records() const {
    std::vector<TelemetryRecord> records;
    const std::string bytes = ReadFileBytes(m_recordFile);
    size_t start = 0;
    // A line still being written has no line feed yet and is left for the next read.
    for (size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', start)) {
      records.push_back(ParseLine(Utf8ToWide(bytes.substr(start, end - start))));
      start = end + 1;
    }
    return records;
  }

  // The events that were sent, in the order of their sends.
  std::vector<TelemetryEvent> SentEvents() const {
    std::vector<TelemetryEvent> open;
    std::vector<TelemetryEvent> sent;
    for (const TelemetryRecord& record : Records()) {
      const bool metric = record.call == L"AddMetricStringValue" || record.call == L"AddMetricLongValue";
      if (!metric && record.call != L"SendMetrics" && record.call != L"GetID") continue;
      auto found = std::find_if(open.begin(), open.end(), [&](const TelemetryEvent& event) {
        return event.pid == record.pid && event.id == record.id;
      });
      if (record.call == L"GetID") {
        if (found != open.end()) open.erase(found);
        open.push_back({record.pid, record.id, {}, -1});
        continue;
      }
      if (found == open.end()) found = open.insert(open.end(), {record.pid, record.id, {}, -1});
      if (metric) {
        found->metrics.emplace_back(record.name, record.value);
      } else {
        found->kind = std::wcstol(record.value.c_str(), nullptr, 10);
        sent.push_back(*found);
        open.erase(found);
      }
    }
    return sent;
  }

  // The sent events whose "featureName" metric is featureName.
  std::vector<TelemetryEvent> SentEventsNamed(const std::wstring& featureName) const {
    std::vector<TelemetryEvent> events;
    for (TelemetryEvent& event : SentEvents()) {
      const std::wstring* name = event.Find(L"featureName");
      if (name && *name == featureName) events.push_back(std::move(event));
    }
    return events;
  }

  // Waits until at least `count` events of that feature name were sent, or timeoutMs passed.
  std::vector<TelemetryEvent> WaitForSentEvents(const std::wstring& featureName, size_t count,
                                                DWORD timeoutMs) const {
    HANDLE change = ::FindFirstChangeNotificationW(
        m_dir.Path().c_str(), FALSE,
        FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_FILE_NAME);
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    std::vector<TelemetryEvent> events = SentEventsNamed(featureName);
    while (events.size() < count && change != INVALID_HANDLE_VALUE) {
      const ULONGLONG now = ::GetTickCount64();
      if (now >= deadline) break;
      if (::WaitForSingleObject(change, static_cast<DWORD>(deadline - now)) != WAIT_OBJECT_0) break;
      ::FindNextChangeNotification(change);
      events = SentEventsNamed(featureName);
    }
    if (change != INVALID_HANDLE_VALUE) ::FindCloseChangeNotification(change);
    return events.size() >= count ? events : SentEventsNamed(featureName);
  }

  // The ids of the server processes that made objects, in order of their first object.
  std::vector<DWORD> ServerProcesses() const {
    std::vector<DWORD> pids;
    for (const TelemetryRecord& record : Records()) {
      if (record.call == L"Create" && std::find(pids.begin(), pids.end(), record.pid) == pids.end())
        pids.push_back(record.pid);
    }
    return pids;
  }

  size_t Count(const std::wstring& call) const {
    const std::vector<TelemetryRecord> records = Records();
    return static_cast<size_t>(std::count_if(records.begin(), records.end(),
                                             [&](const TelemetryRecord& r) { return r.call == call; }));
  }

  static std::wstring ServerPath() { return BuildDir() + L"testbed\\telemetry\\kxSrv.exe"; }

  // kxSrv.exe /RegServer: true when it succeeded.
  static bool Register() { return RunServer(L"/RegServer"); }
  // kxSrv.exe /UnregServer: removes the registration and waits until no server runs.
  static bool Unregister() { return RunServer(L"/UnregServer"); }

 private:
  static constexpr DWORD kCommandWaitMs = 60000;

  static bool RunServer(const wchar_t* argument) {
    std::wstring command = L"\"" + ServerPath() + L"\" " + argument;
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
      return false;
    }
    const kx::platform::CHandle thread(process.hThread);
    const kx::platform::CHandle child(process.hProcess);
    DWORD code = 1;
    if (::WaitForSingleObject(child.Get(), kCommandWaitMs) == WAIT_OBJECT_0)
      ::GetExitCodeProcess(child.Get(), &code);
    return code == 0;
  }

  static bool SetRecordFile(const std::wstring& path) {
    return ::RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, kRecordFileValue, REG_SZ, path.c_str(),
                             static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }

  static std::wstring Utf8ToWide(const std::string& text) {
    if (text.empty()) return {};
    const int units =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(units > 0 ? units : 0, L'\0');
    if (units > 0)
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
    return wide;
  }

  static TelemetryRecord ParseLine(const std::wstring& line) {
    std::vector<std::wstring> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
      const wchar_t c = line[i];
      if (c == L'\t') {
        fields.emplace_back();
      } else if (c == L'\\' && i + 1 < line.size()) {
        const wchar_t next = line[++i];
        fields.back() += next == L't' ? L'\t' : next == L'n' ? L'\n' : next == L'r' ? L'\r' : next;
      } else {
        fields.back() += c;
      }
    }
    fields.resize(5);
    TelemetryRecord record;
    record.call = fields[0];
    record.pid = std::wcstoul(fields[1].c_str(), nullptr, 10);
    record.id = std::wcstol(fields[2].c_str(), nullptr, 10);
    record.name = fields[3];
    record.value = fields[4];
    return record;
  }

  CTempDir m_dir;
  std::wstring m_recordFile;
  bool m_ready = false;
};

}  // namespace kx::test
