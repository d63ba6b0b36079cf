// kxSrv.exe [/RegServer | /UnregServer | -Embedding]: registers, unregisters, or serves the
// Telemetry class in the multithreaded apartment until it is idle or told to stop.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "com/com_object.h"
#include "platform/unique_resource.h"
#include "registration.h"
#include "server_lifetime.h"
#include "service_declarations.h"
#include "telemetry_object.h"

namespace kx::telemetry_server {
namespace {

class CClassFactory final : public kx::com::CComObject<CClassFactory, IClassFactory> {
 public:
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
      return kx::com::MakeObject<CTelemetry>()->QueryInterface(iid, object);
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    lock ? ObjectCreated() : ObjectDestroyed();
    return S_OK;
  }
};

bool IsSwitch(const wchar_t* argument, const wchar_t* name) {
  return (argument[0] == L'/' || argument[0] == L'-') && ::lstrcmpiW(argument + 1, name) == 0;
}

int Serve() {
  if (FAILED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
  int code = 0;
  if (AcquireInstance()) {
    const auto factory = kx::com::MakeObject<CClassFactory>();
    DWORD cookie = 0;
    if (SUCCEEDED(::CoRegisterClassObject(kClsidTelemetry, factory.Get(), CLSCTX_LOCAL_SERVER,
                                          REGCLS_MULTIPLEUSE, &cookie))) {
      WaitUntilDone();
      ::CoRevokeClassObject(cookie);
      WaitForCallsToReturn();
      // Gone as a crashed server would be, its clients' objects still connected; only the class
      // registration was withdrawn first.
      if (ExitRequested()) ::TerminateProcess(::GetCurrentProcess(), 0);
    } else {
      code = 1;
    }
    ReleaseInstance();
  }
  ::CoUninitialize();
  return code;
}

}  // namespace
}  // namespace kx::telemetry_server

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  using namespace kx::telemetry_server;
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  const kx::platform::CLocalMem argumentsOwner(arguments);
  int code = -1;
  for (int i = 1; arguments && i < count && code < 0; ++i) {
    if (IsSwitch(arguments[i], L"RegServer")) code = SUCCEEDED(RegisterServer()) ? 0 : 1;
    if (IsSwitch(arguments[i], L"UnregServer")) code = SUCCEEDED(UnregisterServer()) ? 0 : 1;
  }
  return code >= 0 ? code : Serve();
}
