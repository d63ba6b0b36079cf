#include <atomic>

#include "foundation/system/user_context.h"

namespace {

using namespace kx::system;

int Classify(const OSVERSIONINFOW& info) {
  if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    if (info.dwMajorVersion != 4) return kOsUnknown;
    switch (info.dwMinorVersion) {
      case 0:
        return kOsWin95;
      case 10:
        return kOsWin98;
      case 90:
        return kOsWinMe;
      default:
        return kOsUnknown;
    }
  }
  if (info.dwPlatformId != VER_PLATFORM_WIN32_NT) return kOsUnknown;
  if (info.dwMajorVersion <= 4) return kOsNT4;
  if (info.dwMajorVersion >= 6) return kOsVistaOrLater;
  switch (info.dwMinorVersion) {
    case 0:
      return kOsWin2000;
    case 1:
      return kOsWinXP;
    default:
      return kOsUnknown;
  }
}

int AskSystem() {
  OSVERSIONINFOEXW extended{};
  extended.dwOSVersionInfoSize = sizeof(extended);
  auto* info = reinterpret_cast<OSVERSIONINFOW*>(&extended);
  if (::GetVersionExW(info)) return Classify(*info);
  OSVERSIONINFOW basic{};
  basic.dwOSVersionInfoSize = sizeof(basic);
  if (::GetVersionExW(&basic)) return Classify(basic);
  return kOsUnknown;
}

std::atomic<int> g_nOsVersion{kOsUnknown};

}  // namespace

int GetOSVersion() {
  int nVersion = g_nOsVersion.load(std::memory_order_relaxed);
  if (nVersion != kOsUnknown) return nVersion;
  nVersion = AskSystem();
  if (nVersion != kOsUnknown) g_nOsVersion.store(nVersion, std::memory_order_relaxed);
  return nVersion;
}
