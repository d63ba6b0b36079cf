// The second process of the shared-cache tests. Commands:
//   write START PREFIX COUNT   wait for the event START, then cache PREFIX0 .. PREFIX<COUNT-1> (each
//                              its own name as value, for 10 minutes); exit 0
//   fetch SITEURL              fetch the site's feature configuration; exit with the fetch result
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <memory>
#include <string>

#include "platform/com_init.h"
#include "siteapi/cache/data_cache_mgr.h"
#include "siteapi/config/toggle_service.h"

namespace {

constexpr int kUsage = 100;
constexpr DWORD kStartWaitMs = 60000;
constexpr int kMinutes = 10;

int Write(const wchar_t* start, const wchar_t* prefix, int count) {
  HANDLE startEvent = ::OpenEventW(SYNCHRONIZE, FALSE, start);
  if (!startEvent) return kUsage + 1;
  const std::shared_ptr<IDataCacheMgr> cache = DataCacheImpl::getInstance();
  const DWORD wait = ::WaitForSingleObject(startEvent, kStartWaitMs);
  ::CloseHandle(startEvent);
  if (wait != WAIT_OBJECT_0) return kUsage + 2;
  for (int i = 0; i < count; ++i) {
    const std::wstring key = std::wstring(prefix) + std::to_wstring(i);
    cache->setData(key, key, kMinutes);
  }
  return 0;
}

int Fetch(const wchar_t* siteUrl) {
  const kx::platform::CComInit com(COINIT_APARTMENTTHREADED);
  return getToggleService(siteUrl)->fetchToggleFromServer();
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!argv) return kUsage;
  if (argc >= 5 && std::wcscmp(argv[1], L"write") == 0) return Write(argv[2], argv[3], _wtoi(argv[4]));
  if (argc >= 3 && std::wcscmp(argv[1], L"fetch") == 0) return Fetch(argv[2]);
  return kUsage;
}
