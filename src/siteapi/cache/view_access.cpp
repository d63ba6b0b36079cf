#include "siteapi/cache/view_access.h"

#include <windows.h>

#include <cstring>

namespace kx::siteapi {

namespace {

void Say(const char* lpszText) noexcept { ::OutputDebugStringA(lpszText); }

}  // namespace

__attribute__((noinline)) bool ReadView(const void* pView, size_t offset, void* pOut, size_t count) noexcept {
  __try {
    std::memcpy(pOut, static_cast<const char*>(pView) + offset, count);
    return true;
  } __except (EXCEPTION_EXECUTE_HANDLER) {
    Say("DataCacheStorage::getData meet exception\n");
    return false;
  }
}

__attribute__((noinline)) bool WriteView(void* pView, size_t offset, const void* pIn, size_t count) noexcept {
  __try {
    std::memcpy(static_cast<char*>(pView) + offset, pIn, count);
    return true;
  } __except (EXCEPTION_EXECUTE_HANDLER) {
    Say("DataCacheStorage::setData meet exception\n");
    return false;
  }
}

__attribute__((noinline)) bool FillView(void* pView, size_t count) noexcept {
  __try {
    std::memset(pView, 0, count);
    return true;
  } __except (EXCEPTION_EXECUTE_HANDLER) {
    return false;
  }
}

}  // namespace kx::siteapi
