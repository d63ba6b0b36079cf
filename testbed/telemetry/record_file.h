// What the server received, for the tests to read back.
//
// The file is named by the REG_SZ value "RecordFile" under HKCU\Software\kxTestbed\Telemetry,
// read again for every line; without the value nothing is recorded. Each call appends one UTF-8
// line of five tab-separated fields:
//
//   call <TAB> process id <TAB> id <TAB> name <TAB> value
//
// call is one of Create, Release (an object made or destroyed; id is the object's serial),
// GetID (id the new event id, value the text), AddMetricStringValue, AddMetricLongValue (value
// in decimal), SendMetrics (value the kind), Advise, Unadvise (id the cookie), Fire (value the
// sink's HRESULT). Inside the fields a backslash, tab, line feed and carriage return are written
// as \\, \t, \n and \r. Lines of several server processes are appended whole.
#pragma once

#include <windows.h>

#include <string>

namespace kx::telemetry_server {

inline constexpr wchar_t kSettingsKey[] = L"Software\\kxTestbed\\Telemetry";
inline constexpr wchar_t kRecordFileValue[] = L"RecordFile";

void AppendRecord(const wchar_t* call, long id, const std::wstring& name, const std::wstring& value);

}  // namespace kx::telemetry_server
