#include "site_requests.h"

#include <windows.h>

#include <atomic>

namespace kx::test {

std::wstring FreshSite(const std::wstring& profile) {
  static std::atomic<unsigned> next{0};
  return profile + L"-cache" + std::to_wstring(::GetCurrentProcessId()) + L"x" + std::to_wstring(++next);
}

}  // namespace kx::test
