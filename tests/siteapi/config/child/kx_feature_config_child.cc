// The second process of the feature-configuration tests. Commands:
//   save URL PREFIX COUNT   save PREFIX0 .. PREFIX<COUNT-1> for the URL, one after another; exit 0
//   hold READY DONE         take the file's mutex, set the event READY, wait for DONE, release; exit 0
//   abandon                 take the file's mutex and end without releasing it; exit 0
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

#include "siteapi/config/feature_config_utils.h"
#include "siteapi/config/named_mutex_guard.h"

namespace {

constexpr int kUsage = 100;

int Save(const wchar_t* url, const wchar_t* prefix, int count) {
  for (int i = 0; i < count; ++i) {
    FeatureConfigUtils::SaveFeatureConfig(url,
                                          CStringEx((std::wstring(prefix) + std::to_wstring(i)).c_str()));
  }
  return 0;
}

int Hold(const wchar_t* ready, const wchar_t* done) {
  HANDLE readyEvent = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, ready);
  HANDLE doneEvent = ::OpenEventW(SYNCHRONIZE, FALSE, done);
  if (!readyEvent || !doneEvent) return kUsage + 1;
  NamedMutexGuard guard(kFeatureConfigMutexName);
  if (!guard.wait()) return kUsage + 2;
  ::SetEvent(readyEvent);
  ::WaitForSingleObject(doneEvent, INFINITE);
  guard.release();
  ::CloseHandle(readyEvent);
  ::CloseHandle(doneEvent);
  return 0;
}

int Abandon() {
  NamedMutexGuard guard(kFeatureConfigMutexName);
  if (!guard.wait()) return kUsage + 3;
  ::ExitProcess(0);
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!argv) return kUsage;
  if (argc >= 5 && std::wcscmp(argv[1], L"save") == 0) return Save(argv[2], argv[3], _wtoi(argv[4]));
  if (argc >= 4 && std::wcscmp(argv[1], L"hold") == 0) return Hold(argv[2], argv[3]);
  if (argc >= 2 && std::wcscmp(argv[1], L"abandon") == 0) return Abandon();
  return kUsage;
}
