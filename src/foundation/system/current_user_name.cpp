#include <mutex>

#include "foundation/system/user_context.h"
#include "foundation/system/wts_memory.h"

CStringEx GetCurrentUserName() {
  static std::mutex lock;
  static CStringEx strCached;
  std::lock_guard guard(lock);
  if (strCached.GetLength() > 0) return strCached;
  kx::system::CWtsMemory<wchar_t> name;
  DWORD cbName = 0;
  if (!::WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSUserName, name.Put(),
                                     &cbName)) {
    ::OutputDebugStringW(L"GetCurrentUserName: WTSQuerySessionInformation FAILED!\n");
    return strCached;
  }
  strCached = name.Get();
  return strCached;
}
