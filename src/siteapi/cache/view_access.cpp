#include "siteapi/cache/view_access.h"

#include <windows.h>

#include <cstring>

namespace kx::siteapi {

namespace {

void Say(const char* lpszText) noexcept { ::OutputDebugStringA(lpszText); }

// The compiler takes memcpy and memset for calls that never raise and so drops a __try that holds
// nothing else: a fault in them would end the process. Called through these pointers they are
// opaque calls, and a fault in them reaches the handler.
void* (*volatile g_pfnCopy)(void*, const void*, size_t) = ::memcpy;
void* (*volatile g_pfnFill)(void*, int, size_t) = ::memset;

}  // namespace

__attribute__((noinline)) bool ReadView(const void* pView, size_t offset, void* pOut, size_t count) {
  __try {
    g_pfnCopy(pOut, static_cast<const char*>(pView) + offset, count);
    return true;
  } __except (EXCEPTION_EXECUTE_HANDLER) {
    Say("DataCacheStorage::getData meet exception\n");
    return false;
  }
}

__attribute__((noinline)) bool WriteView(void* pView, size_t offset, const void* pIn, size_t count) {
  __try {
    g_pfnCopy(static_cast<char*>(pView) + offset, pIn, count);
    return true;
  } __except (EXCEPTION_EXECUTE_HANDLER) {
    Say("DataCacheStorage::setData meet exception\n");
    return false;
  }
}

__attribute__((noinline)) bool FillView(void* pView, size_t count) {
  __try {
    g_pfnFill(pView, 0, count);
    return true;
  } __except (EXCEPTION_EXECUTE_HANDLER) {
    return false;
  }
}

}  // namespace kx::siteapi
