#include "type_info.h"

#include <string>

#include "service_declarations.h"

namespace kx::telemetry_server {
namespace {

std::wstring ReadServerPath() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, length);
}

ITypeInfo* LoadTelemetryTypeInfo() {
  ITypeLib* library = nullptr;
  if (FAILED(::LoadTypeLibEx(ServerPath(), REGKIND_NONE, &library)) || !library) return nullptr;
  ITypeInfo* info = nullptr;
  library->GetTypeInfoOfGuid(__uuidof(ITelemetry), &info);
  library->Release();
  return info;
}

}  // namespace

const wchar_t* ServerPath() {
  static const std::wstring s_path = ReadServerPath();
  return s_path.c_str();
}

ITypeInfo* TelemetryTypeInfo() {
  static ITypeInfo* const s_info = LoadTelemetryTypeInfo();
  return s_info;
}

}  // namespace kx::telemetry_server
