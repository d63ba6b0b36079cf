// The type information of ITelemetry from the server's own type library (resource 1).
#pragma once

#include <windows.h>

#include <oaidl.h>

namespace kx::telemetry_server {

// Loaded once; NULL when the library cannot be read. The process keeps the reference.
ITypeInfo* TelemetryTypeInfo();

// The server's own file path.
const wchar_t* ServerPath();

}  // namespace kx::telemetry_server
