#include <windows.h>
// The session declarations need the base types first.
#include <wtsapi32.h>

#include <mutex>

#include "foundation/system/user_context.h"

CStringEx GetCurrentUserName() {
  static std::mutex lock;
  static CStringEx strCached;
  std::lock_guard guard(lock);
  if (strCached.GetLength() > 0) return strCached;
  LPWSTR lpszName = nullptr;
  DWORD cbName = 0;
  if (!::WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSUserName, &lpszName,
                                     &cbName)) {
    ::OutputDebugStringW(L"GetCurrentUserName: WTSQuerySessionInformation FAILED!\n");
    return strCached;
  }
  strCached = lpszName;
  ::WTSFreeMemory(lpszName);
  return strCached;
}
