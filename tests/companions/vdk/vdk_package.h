// The window library as a host finds it: a copy in a folder of its own, with or without the fake
// WebView2 loader beside it, loaded by full path and unloaded at the end. Its exports are called
// through the loaded copy only.
#pragma once

#include <windows.h>

#include <string>

#include "platform/vdk_library.h"
#include "support/fixtures.h"
#include "support/pump/message_pump.h"

namespace kx::test {

class CVdkPackage {
 public:
  explicit CVdkPackage(bool withFakeLoader);
  ~CVdkPackage();
  CVdkPackage(const CVdkPackage&) = delete;
  CVdkPackage& operator=(const CVdkPackage&) = delete;

  bool IsLoaded() const { return m_module != nullptr; }
  vdk::IVdkApp* App() const;
  LRESULT Send(HWND control, UINT message, WPARAM wParam, LPARAM lParam) const;
  HWND GetHWND(void* manager) const;
  void Subclass(void* manager, vdk::IWndMsgHandler* handler) const;
  void Unsubclass(void* manager, vdk::IWndMsgHandler* handler) const;
  // The fake loader's objects still alive; -1 when it is not loaded.
  long FakeBrowserObjects() const;

 private:
  template <class F>
  F Export(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(m_module, name)));
  }

  CTempDir m_dir;
  HMODULE m_module = nullptr;
};

// The built resource module, loaded as the sign-in module loads it: as a data file.
class CResourceModule {
 public:
  CResourceModule();
  ~CResourceModule();
  CResourceModule(const CResourceModule&) = delete;
  CResourceModule& operator=(const CResourceModule&) = delete;
  HMODULE Get() const { return m_module; }

 private:
  HMODULE m_module;
};

}  // namespace kx::test
