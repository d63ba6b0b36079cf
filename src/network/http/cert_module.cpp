#include "network/http/cert_module.h"

#include <string>

#include "foundation/text/conversions.h"
#include "platform/module.h"
#include "platform/unique_resource.h"

namespace kx::network::cert_module {

namespace {

constexpr wchar_t kModuleName[] = L"kxusredt64.dll";

using HookFn = BOOL (*)(BOOL, const char*);
using ErrorTestFn = BOOL (*)(DWORD);
using IsTrustFn = BOOL (*)(HINTERNET, DWORD, DWORD*);
using InsertTrustFn = BOOL (*)(HINTERNET, DWORD, DWORD);
using HideOkFn = BOOL (*)(BOOL);
using HandleCaFn = int (*)(HWND, BOOL, HINTERNET, DWORD);

kx::platform::CModuleHandle LoadCertModule() {
  const std::wstring folder = kx::platform::ModuleFolder(kx::platform::ModuleOfThisCode());
  if (folder.empty()) return {};
  const std::wstring path = folder + kModuleName;
  return kx::platform::CModuleHandle(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

// Calls the entry with the arguments, or yields fallback when the module or entry is missing.
template <class Fn, class R, class... A>
R Call(const char* entry, R fallback, A... args) {
  const kx::platform::CModuleHandle module = LoadCertModule();
  const auto pfn = kx::platform::GetProc<Fn>(module.Get(), entry);
  if (!pfn) return fallback;
  return static_cast<R>(pfn(args...));
}

}  // namespace

void HookInternetErrDlgProc(BOOL bInstall) {
  const std::wstring path = kx::platform::ModuleFilePath(kx::platform::ModuleOfThisCode());
  const CWideToAnsi ansiPath(path.c_str());
  Call<HookFn>("hookInternetErrDlgProc", FALSE, bInstall, ansiPath.Get());
}

BOOL NeedProcInternetCertError(DWORD dwError) {
  return Call<ErrorTestFn>("needProcInternetCertError", FALSE, dwError);
}

BOOL CannotContinueInternetCertError(DWORD dwError) {
  return Call<ErrorTestFn>("cannotContinueInternetCertError", FALSE, dwError);
}

BOOL IsTrustCert(HINTERNET hRequest, DWORD dwError, DWORD* pdwFlags) {
  return Call<IsTrustFn>("isTrustCert", FALSE, hRequest, dwError, pdwFlags);
}

void InsertTrustCert(HINTERNET hRequest, DWORD dwError, DWORD dwFlags) {
  Call<InsertTrustFn>("insertTrustCert", FALSE, hRequest, dwError, dwFlags);
}

void HideInternetErrDlgProcOKBtn(BOOL bHide) { Call<HideOkFn>("hideInternetErrDlgProcOKBtn", FALSE, bHide); }

int HandleCaError(HWND hParent, BOOL bShowUI, HINTERNET hRequest, DWORD dwError) {
  return Call<HandleCaFn>("HandleCaError", 0, hParent, bShowUI, hRequest, dwError);
}

}  // namespace kx::network::cert_module
