// A plug-in process that needs a token: started many times at once by the token manager tests.
//
//   kx_oauth_token_client.exe READY_SEMAPHORE START_EVENT
//
// It releases the semaphore once when it is ready, waits for the event, and then asks the
// process-wide token manager for a token as a site client does. Exit code 0 when the refresh
// succeeded and a usable token is stored, else one of the codes below.
#include <windows.h>

#include <atomic>
#include <memory>

#include "network/oauth/token_manager.h"
#include "platform/com_init.h"

namespace {

enum ExitCode : int {
  kOk = 0,
  kBadArguments = 2,
  kNoStart = 3,
  kNoRefreshNeeded = 4,
  kNoCallback = 5,
  kRefreshFailed = 6,
  kNoTokenAfter = 7,
};

constexpr DWORD kStartWaitMs = 60000;
constexpr DWORD kRefreshWaitMs = 180000;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  if (argc != 3) return kBadArguments;
  const kx::platform::CComInit com;
  const HANDLE hReady = ::OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, argv[1]);
  const HANDLE hStart = ::OpenEventW(SYNCHRONIZE, FALSE, argv[2]);
  if (!hReady || !hStart) return kBadArguments;

  const std::shared_ptr<COAuthManager> manager = COAuthManager::GetInstance();
  ::ReleaseSemaphore(hReady, 1, nullptr);
  if (::WaitForSingleObject(hStart, kStartWaitMs) != WAIT_OBJECT_0) return kNoStart;

  if (!manager->IsSupportOAuth() || !manager->NeedRefreshTokenFirstly()) return kNoRefreshNeeded;
  struct CResult {
    HANDLE hDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<long> hr{1};
  };
  const auto result = std::make_shared<CResult>();
  manager->RefreshAccessToken([result](long hr) {
    result->hr = hr;
    ::SetEvent(result->hDone);
  });
  if (::WaitForSingleObject(result->hDone, kRefreshWaitMs) != WAIT_OBJECT_0) return kNoCallback;
  if (result->hr != S_OK) return kRefreshFailed;
  if (manager->NeedRefreshTokenFirstly()) return kNoTokenAfter;
  // Exits without unloading anything: the refresh worker has ended its work.
  ::ExitProcess(kOk);
}
