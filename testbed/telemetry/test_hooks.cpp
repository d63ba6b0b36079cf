#include "test_hooks.h"

#include <cwchar>
#include <mutex>
#include <set>

#include "platform/unique_resource.h"
#include "server_lifetime.h"
#include "telemetry_object.h"

namespace kx::telemetry_server {
namespace {

constexpr DWORD kBlockLimitMs = 30000;

HRESULT Block(const std::wstring& eventName) {
  const kx::platform::CHandle entered(
      ::OpenEventW(EVENT_MODIFY_STATE, FALSE, (eventName + L".entered").c_str()));
  const kx::platform::CHandle release(::OpenEventW(SYNCHRONIZE, FALSE, (eventName + L".release").c_str()));
  HRESULT hr = (entered && release) ? S_OK : HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  if (entered) ::SetEvent(entered.Get());
  if (release && ::WaitForSingleObject(release.Get(), kBlockLimitMs) != WAIT_OBJECT_0)
    hr = HRESULT_FROM_WIN32(ERROR_TIMEOUT);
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
