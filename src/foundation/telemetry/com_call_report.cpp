#include "foundation/telemetry/com_call_report.h"

#include <cwchar>

#include "foundation/trace/trace.h"
#include "platform/unique_resource.h"

namespace kx::telemetry {

void TraceCreateFailure(HRESULT hr) noexcept {
  KX_TRACE_ERROR("CreateInstance fail", KX_NAMED("hr", kx::trace::Hex(static_cast<unsigned long>(hr))));
}

void TraceAdviseFailure(const char* message, HRESULT hr) noexcept {
  KX_TRACE_ERROR(message, KX_NAMED("hr", kx::trace::Hex(static_cast<unsigned long>(hr))));
}

std::wstring ComErrorMessage(HRESULT hr) {
  kx::platform::CLocalMem buffer;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(hr), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<wchar_t*>(buffer.Put()), 0, nullptr);
  std::wstring text;
  if (length && buffer) text.assign(static_cast<const wchar_t*>(buffer.Get()), length);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  if (text.empty()) {
    wchar_t unknown[32];
    std::swprintf(unknown, std::size(unknown), L"Unknown error 0x%08X", static_cast<unsigned int>(hr));
    text = unknown;
  }
  return text;
}

// The line reads " errorID=0x…,method,message,Exception,": only the code has a name.
void ReportComError(const char* method, HRESULT hr) noexcept {
  try {
    const std::wstring message = ComErrorMessage(hr);
    const std::string errorId = kx::trace::Hex(static_cast<unsigned long>(hr));
    CVarAdapter idValue(errorId.c_str());
    CVarAdapter methodValue(method);
    CVarAdapter messageValue(message.c_str());
    CVarAdapter exceptionValue("Exception");
    const TraceVarPair idPair{"errorID", &idValue};
    const TraceVarPair methodPair{nullptr, &methodValue};
    const TraceVarPair messagePair{nullptr, &messageValue};
    const TraceVarPair exceptionPair{nullptr, &exceptionValue};
    TraceError(&idPair, &methodPair, &messagePair, &exceptionPair);
    if (IsKXDebugMode()) ::MessageBoxW(nullptr, message.c_str(), L"kxSrv exception", MB_OK | MB_ICONERROR);
  } catch (...) {
    KX_TRACE_ERROR(method, KX_NAMED(nullptr, "Exception"));
  }
}

void TraceRecreateResult(HRESULT hr) noexcept {
  if (FAILED(hr)) {
    KX_TRACE_ERROR("ReCreateInstance Fail", KX_NAMED("hr", kx::trace::Hex(static_cast<unsigned long>(hr))));
  } else {
    KX_TRACE_ERROR("ReCreateInstance Success, kxSrv Recover success");
  }
}

void TraceOtherException(const char* method) noexcept {
  KX_TRACE_ERROR(method, KX_NAMED(nullptr, "Exception:"));
}

}  // namespace kx::telemetry
