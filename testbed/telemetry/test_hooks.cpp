#include "test_hooks.h"

#include <cwchar>
#include <mutex>
#include <set>

#include "server_lifetime.h"
#include "telemetry_object.h"

namespace kx::telemetry_server {
namespace {

constexpr DWORD kBlockLimitMs = 30000;

HRESULT Block(const std::wstring& eventName) {
  HANDLE entered = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, (eventName + L".entered").c_str());
  HANDLE release = ::OpenEventW(SYNCHRONIZE, FALSE, (eventName + L".release").c_str());
  HRESULT hr = (entered && release) ? S_OK : HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  if (entered) ::SetEvent(entered);
  if (release && ::WaitForSingleObject(release, kBlockLimitMs) != WAIT_OBJECT_0)
    hr = HRESULT_FROM_WIN32(ERROR_TIMEOUT);
  if (entered) ::CloseHandle(entered);
  if (release) ::CloseHandle(release);
  return hr;
}

bool FirstTimeOf(const std::wstring& token) {
  static std::mutex s_lock;
  static std::set<std::wstring> s_seen;
  const std::lock_guard<std::mutex> guard(s_lock);
  return s_seen.insert(token).second;
}

}  // namespace

HRESULT RunTestHook(CTelemetry& object, const std::wstring& name, const std::wstring& value) {
  if (name == L"testbed.fail") return static_cast<HRESULT>(std::wcstoul(value.c_str(), nullptr, 0));
  if (name == L"testbed.failonce") return FirstTimeOf(value) ? E_FAIL : S_OK;
  if (name == L"testbed.block") return Block(value);
  if (name == L"testbed.exit") {
    RequestExit();
    return S_OK;
  }
  if (name == L"testbed.fire") return object.Events().Fire(kDispidOnConfigurationChanged);
  return S_OK;
}

}  // namespace kx::telemetry_server
