#include "webview_loader.h"

#include <mutex>
#include <string>

#include "platform/module.h"
#include "platform/unique_resource.h"

namespace kx::vdk {
namespace {

std::mutex g_loaderLock;
platform::CModuleHandle g_loader;

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(folder, length) + L"\\";
}

HMODULE LoadFrom(const std::wstring& folder) {
  if (folder.empty()) return nullptr;
  // The loader's own dependencies come from its folder too.
  return ::LoadLibraryExW((folder + platform::kWebView2LoaderName).c_str(), nullptr,
                          LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

platform::CreateWebView2EnvironmentFn WebView2EnvironmentFactory(HRESULT* failure) {
  std::lock_guard<std::mutex> lock(g_loaderLock);
  if (!g_loader) {
    HMODULE loader = LoadFrom(platform::ModuleFolder(platform::ModuleOfThisCode()));
    if (!loader) loader = LoadFrom(SystemFolder());
    if (!loader) {
      *failure = HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    g_loader.Reset(loader);
  }
  auto factory = platform::GetProc<platform::CreateWebView2EnvironmentFn>(
      g_loader.Get(), platform::kCreateWebView2EnvironmentExport);
  if (!factory) *failure = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  return factory;
}

void FreeWebView2Loader() {
  std::lock_guard<std::mutex> lock(g_loaderLock);
  g_loader.Reset();
}

}  // namespace kx::vdk
