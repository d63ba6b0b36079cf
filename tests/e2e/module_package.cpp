#include "e2e/module_package.h"

#include <gtest/gtest.h>

namespace kx::test {

CModulePackage::CModulePackage(PackageContents contents) {
  const std::wstring dist = BuildDir() + L"dist\\";
  const std::wstring testbed = BuildDir() + L"testbed\\";
  EXPECT_TRUE(CopyFileTo(dist + L"kxSSO.dll", m_dir.File(L"kxSSO.dll")));
  EXPECT_TRUE(CopyFileTo(dist + L"VDKDll64.dll", m_dir.File(L"VDKDll64.dll")));
  if (contents.resources) EXPECT_TRUE(CopyFileTo(dist + L"kxres.dll", m_dir.File(L"kxres.dll")));
  if (contents.trace == TraceLibrary::kFull) {
    EXPECT_TRUE(CopyFileTo(testbed + L"tvotraceX64.dll", m_dir.File(L"tvotraceX64.dll")));
  } else if (contents.trace == TraceLibrary::kPlainEntryOnly) {
    EXPECT_TRUE(CopyFileTo(testbed + L"tvotrace_plain.dll", m_dir.File(L"tvotraceX64.dll")));
  }
  if (!contents.webView2Loader.empty()) {
    EXPECT_TRUE(CopyFileTo(contents.webView2Loader, m_dir.File(L"WebView2Loader.dll")));
  }
}

HMODULE CModulePackage::Load() const {
  return ::LoadLibraryExW(ModulePath().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

bool IsModuleLoaded(const std::wstring& path) { return ::GetModuleHandleW(path.c_str()) != nullptr; }

}  // namespace kx::test
