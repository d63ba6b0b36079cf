// Scoped COM apartment for the calling thread. The destructor balances only an initialisation that
// succeeded (S_OK or S_FALSE), on the thread that made it.
#pragma once

#include <windows.h>

namespace kx::platform {

class CComInit {
 public:
  CComInit() noexcept : m_hr(::CoInitialize(nullptr)), m_threadId(::GetCurrentThreadId()) {}
  explicit CComInit(DWORD coinit) noexcept
      : m_hr(::CoInitializeEx(nullptr, coinit)), m_threadId(::GetCurrentThreadId()) {}
  CComInit(const CComInit&) = delete;
  CComInit& operator=(const CComInit&) = delete;
  ~CComInit() { Uninitialize(); }

  HRESULT Result() const noexcept { return m_hr; }
  bool Succeeded() const noexcept { return SUCCEEDED(m_hr); }

  // Balances the initialisation now, once; does nothing on another thread or after a failure.
  void Uninitialize() noexcept {
    if (SUCCEEDED(m_hr) && m_threadId == ::GetCurrentThreadId()) ::CoUninitialize();
    m_hr = E_FAIL;
  }

 private:
  HRESULT m_hr;
  DWORD m_threadId;
};

}  // namespace kx::platform
