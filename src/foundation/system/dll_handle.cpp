#include "foundation/system/dll_handle.h"

#include "foundation/system/user_context.h"
#include "platform/module.h"

CDLLHandle::CDLLHandle(const wchar_t* lpszName) : m_hModule(LoadSystemLibrary(lpszName)), m_bOwned(TRUE) {}

CDLLHandle::~CDLLHandle() {
  // While the process ends, other modules may already be gone; the system frees everything.
  if (!m_bOwned || kx::platform::IsProcessEnding()) m_hModule.Release();
}

const CDLLHandle& Advapi32Library() {
  static const CDLLHandle library(L"advapi32.dll");
  return library;
}

const CDLLHandle& PsapiLibrary() {
  static const CDLLHandle library(L"psapi.dll");
  return library;
}

const CDLLHandle& UserenvLibrary() {
  static const CDLLHandle library(L"userenv.dll");
  return library;
}
