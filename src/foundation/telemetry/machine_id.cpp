#include <windows.h>

#include <rpc.h>

#include <mutex>

#include "foundation/system/registry.h"
#include "foundation/telemetry/telemetry_helper.h"

namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kMachineIdValue[] = L"MachineId";
// The node field of a UUID: the last six bytes.
constexpr size_t kNodeOffset = 2;
constexpr size_t kNodeBytes = 6;

std::wstring NewMachineId() {
  UUID uuid = {};
  const RPC_STATUS status = ::UuidCreateSequential(&uuid);
  if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY) return {};
  return CKXTelemetryHelper::sha256Hex(uuid.Data4 + kNodeOffset, kNodeBytes);
}

}  // namespace

std::wstring CKXTelemetryHelper::getMachineId() {
  // Several request workers may ask first at the same time.
  static std::mutex s_lock;
  static std::wstring s_machineId;
  const std::lock_guard<std::mutex> guard(s_lock);
  if (!s_machineId.empty()) return s_machineId;
  CStringEx stored;
  if (GetRegString(HKEY_CURRENT_USER, kPluginsKey, kMachineIdValue, stored, KEY_WOW64_32KEY) &&
      stored.GetLength() > 0) {
    s_machineId = stored.GetString();
    return s_machineId;
  }
  s_machineId = NewMachineId();
  if (!s_machineId.empty()) {
    SetRegString(HKEY_CURRENT_USER, kPluginsKey, kMachineIdValue, s_machineId.c_str(), KEY_WOW64_32KEY);
  }
  return s_machineId;
}
