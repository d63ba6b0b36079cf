// The traces (and, in debug mode, the message box) of the service wrappers' failures.
#pragma once

#include <windows.h>

#include <string>

namespace kx::telemetry {

// "CreateInstance fail" with hr (error level).
void TraceCreateFailure(HRESULT hr) noexcept;
// The given message with hr (error level).
void TraceAdviseFailure(const char* message, HRESULT hr) noexcept;
// A failed service call: errorID ("0x%08X"), the method, the error's message text and
// "Exception", at the error level; in debug mode also a message box "kxSrv exception".
void ReportComError(const char* method, HRESULT hr) noexcept;
// "ReCreateInstance Fail" or "ReCreateInstance Success, kxSrv Recover success" (error level).
void TraceRecreateResult(HRESULT hr) noexcept;
// Any other exception inside a service call: the method and "Exception:" (error level).
void TraceOtherException(const char* method) noexcept;

// The system's message text of an HRESULT without its line break, or "Unknown error 0x%08X".
std::wstring ComErrorMessage(HRESULT hr);

}  // namespace kx::telemetry
