#include "companions/vdk/vdk_package.h"

#include <gtest/gtest.h>

namespace kx::test {
namespace {

constexpr DWORD kDataFileFlags = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;

}  // namespace

CVdkPackage::CVdkPackage(bool withFakeLoader) {
  const std::wstring library = m_dir.File(L"VDKDll64.dll");
  EXPECT_TRUE(CopyFileTo(BuildDir() + L"companions\\VDKDll64.dll", library));
  if (withFakeLoader) {
    EXPECT_TRUE(CopyFileTo(BuildDir() + L"tests\\webview2_loader\\WebView2Loader.dll",
                           m_dir.File(L"WebView2Loader.dll")));
  }
  m_module = ::LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  EXPECT_NE(m_module, nullptr) << "LoadLibraryExW failed: " << ::GetLastError();
}

CVdkPackage::~CVdkPackage() {
  if (m_module) ::FreeLibrary(m_module);
}

vdk::IVdkApp* CVdkPackage::App() const {
  auto get = Export<vdk::IVdkApp*(__cdecl*)(int)>("vdkGetApp20201108");
  return get ? get(0) : nullptr;
}

LRESULT CVdkPackage::Send(HWND control, UINT message, WPARAM wParam, LPARAM lParam) const {
  return Export<LRESULT(__cdecl*)(HWND, UINT, WPARAM, LPARAM)>("vdkSendMessage")(control, message, wParam,
                                                                                 lParam);
}

HWND CVdkPackage::GetHWND(void* manager) const {
  return Export<HWND(__cdecl*)(void*)>("vdkGetHWND")(manager);
}

void CVdkPackage::Subclass(void* manager, vdk::IWndMsgHandler* handler) const {
  vdk::HandlerRecord record{handler, nullptr};
  Export<void(__cdecl*)(void*, const vdk::HandlerRecord*)>("vdkSubclassMgr")(manager, &record);
}

void CVdkPackage::Unsubclass(void* manager, vdk::IWndMsgHandler* handler) const {
  vdk::HandlerRecord record{handler, nullptr};
  Export<void(__cdecl*)(void*, const vdk::HandlerRecord*)>("vdkUnsubclassMgr")(manager, &record);
}

long CVdkPackage::FakeBrowserObjects() const {
  HMODULE fake = ::GetModuleHandleW(m_dir.File(L"WebView2Loader.dll").c_str());
  if (!fake) return -1;
  auto count = reinterpret_cast<long(__cdecl*)()>(
      reinterpret_cast<void*>(::GetProcAddress(fake, "KxFakeWebView2LiveObjects")));
  return count ? count() : -1;
}

CResourceModule::CResourceModule()
    : m_module(::LoadLibraryExW((BuildDir() + L"companions\\kxres.dll").c_str(), nullptr, kDataFileFlags)) {
  EXPECT_NE(m_module, nullptr) << "kxres.dll did not load: " << ::GetLastError();
}

CResourceModule::~CResourceModule() {
  if (m_module) ::FreeLibrary(m_module);
}

}  // namespace kx::test
