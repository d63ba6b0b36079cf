#include <windows.h>

#include "foundation/telemetry/app_label.h"
#include "foundation/telemetry/telemetry_helper.h"
#include "foundation/text/string_ex.h"
#include "foundation/trace/trace.h"
#include "platform/module.h"

namespace {

using QueryImageName = BOOL(WINAPI*)(HANDLE process, DWORD flags, LPWSTR name, PDWORD size);

constexpr DWORD kImageNameUnits = MAX_PATH;

}  // namespace

std::wstring CKXTelemetryHelper::getCurrentApp() {
  std::wstring app = L"UnknownApp";
  const auto query =
      kx::platform::GetProc<QueryImageName>(::GetModuleHandleW(L"kernel32"), "QueryFullProcessImageNameW");
  if (!query) {
    const DWORD dwErr = ::GetLastError();
    KX_TRACE_ERROR("CKXTelemetryHelper::getCurrentApp QueryFullProcessImageNameW is NULL", KX_VAR(dwErr));
  } else if (const HANDLE hCurProcess = ::GetCurrentProcess(); !hCurProcess) {
    const DWORD dwErr = ::GetLastError();
    KX_TRACE_ERROR("CKXTelemetryHelper::getCurrentApp GetCurrentProcess Error", KX_VAR(dwErr),
                   KX_NAMED("hCurProcess", static_cast<const void*>(hCurProcess)));
  } else {
    wchar_t path[kImageNameUnits] = {};
    DWORD units = kImageNameUnits;
    if (query(hCurProcess, 0, path, &units)) {
      app = ::PathFindFileNameW(path);
    } else {
      const DWORD dwErr = ::GetLastError();
      KX_TRACE_ERROR("CKXTelemetryHelper::getCurrentApp GetModuleFileName Error", KX_VAR(dwErr),
                     KX_NAMED("hCurProcess", static_cast<const void*>(hCurProcess)));
    }
  }
  return kx::telemetry::AppLabelOfImage(app);
}
