// An owner of a loaded system library, and the process-wide ones the module shares.
#pragma once

#include <windows.h>

#include "platform/unique_resource.h"

class CDLLHandle {
 public:
  // Loads the named library from the system folder (LoadSystemLibrary); owned.
  explicit CDLLHandle(const wchar_t* lpszName);
  // Wraps a module that someone else loaded; freed only when bOwned.
  CDLLHandle(HMODULE hModule, BOOL bOwned) noexcept : m_hModule(hModule), m_bOwned(bOwned) {}
  CDLLHandle(const CDLLHandle&) = delete;
  CDLLHandle& operator=(const CDLLHandle&) = delete;
  virtual ~CDLLHandle();

  HMODULE Get() const noexcept { return m_hModule.Get(); }
  explicit operator bool() const noexcept { return m_hModule.IsValid(); }

 private:
  kx::platform::CModuleHandle m_hModule;
  BOOL m_bOwned = FALSE;
};

// Made on first use (thread-safe), freed when the module's globals are destroyed.
const CDLLHandle& Advapi32Library();
const CDLLHandle& PsapiLibrary();
const CDLLHandle& UserenvLibrary();
