// A plug-in host that ends while the module has work in flight.
//
//   kx_stress_child.exe MODULE_PATH SITE_ORIGIN TAG MODE CODE READY_EVENT GO_EVENT
//
// It loads the module, starts a login that waits for the user, a support query and a site-type
// query for sites named after TAG, and an identity-service login, signals READY_EVENT, and keeps
// its message loop running until GO_EVENT is signalled. Then, with all of that still under way, it
// ends with exit code CODE: MODE "exit" calls ExitProcess, "return" returns from main, "unit-exit"
// calls KXSSOUnit first, "unit-free-exit" calls KXSSOUnit and frees the module first. Exit code 90
// and above: the child could not start its work.
#include <windows.h>

#include <kxsso/kxsso.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>

#include "support/module/module_exports.h"
#include "support/pump/message_pump.h"

namespace {

constexpr int kBadArguments = 90;
constexpr int kNoModule = 91;
constexpr int kNoEvents = 92;
constexpr int kNoGo = 93;
constexpr DWORD kGoTimeoutMs = 60000;

class CQuietSink final : public ISSOTicketSink, public ISSOCheckSink {
 public:
  void OnGetSSOTicket(DWORD, LPCWSTR, void*) override {}
  void OnIsSupportSSO(DWORD, LPCWSTR, void*) override {}
  void OnCheckSiteType(DWORD, int) override {}
  void OnCheckZJTicket(DWORD, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR) override {}
};

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 8) return kBadArguments;
  const std::wstring modulePath = argv[1];
  const std::wstring origin = argv[2];
  const std::wstring tag = argv[3];
  const std::wstring mode = argv[4];
  const int code = ::_wtoi(argv[5]);
  HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[6]);
  HANDLE go = ::OpenEventW(SYNCHRONIZE, FALSE, argv[7]);
  if (ready == nullptr || go == nullptr) return kNoEvents;

  HMODULE module = ::LoadLibraryExW(modulePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) return kNoModule;
  const kx::test::CModuleExports exports(module);
  if (!exports.Complete()) return kNoModule;

  static CQuietSink sink;
  exports.GetSSOTicket(&sink, nullptr, (origin + L"/form-" + tag).c_str(), TRUE, FALSE, nullptr);
  exports.IsSupportSSO(&sink, nullptr, (origin + L"/acme-" + tag).c_str(), nullptr);
  exports.CheckSiteType(&sink, (origin + L"/zj-" + tag).c_str());
  ::SetEvent(ready);
  if (!kx::test::PumpUntilSignalled(go, kGoTimeoutMs)) return kNoGo;
  // The parent saw the requests arrive at the site; the identity-service login starts now, so
  // that its dialog is navigating when the process ends.
  exports.CheckZJTicket(&sink, nullptr, (origin + L"/form-" + tag + L"z").c_str(), nullptr, FALSE);

  if (mode == L"unit-exit" || mode == L"unit-free-exit") {
    exports.Unit();
    if (mode == L"unit-free-exit") ::FreeLibrary(module);
    ::ExitProcess(static_cast<UINT>(code));
  }
  if (mode == L"exit") ::ExitProcess(static_cast<UINT>(code));
  return code;
}
