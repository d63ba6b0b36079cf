#include "network/credentials/sibling_module.h"

#include "network/credentials/sibling_exports.h"
#include "platform/bstr.h"
#include "platform/module.h"

namespace kx::network {

namespace {

SiblingCall CallCipher(const char* exportName, const wchar_t* lpszIn, CStringEx& strOut) {
  if (!lpszIn) return SiblingCall::kRefused;
  const kx::platform::CModuleHandle sibling = LoadSiblingModule();
  const auto pfnCipher = kx::platform::GetProc<SiblingCipherFn>(sibling.Get(), exportName);
  if (!pfnCipher) return SiblingCall::kUnavailable;
  kx::platform::CComBSTR bstrOut;
  pfnCipher(lpszIn, bstrOut.Put());
  if (!bstrOut.Get()) return SiblingCall::kRefused;
  strOut = bstrOut.Get();
  return SiblingCall::kDone;
}

}  // namespace

std::wstring SiblingModulePath() {
  std::wstring folder = kx::platform::ModuleFolder(kx::platform::ModuleOfThisCode());
  if (folder.empty()) return {};
  return folder + kSiblingModuleName;
}

kx::platform::CModuleHandle LoadSiblingModule() {
  const std::wstring path = SiblingModulePath();
  if (path.empty()) return {};
  // The altered search path lets the sibling's own imports resolve from its folder.
  return kx::platform::CModuleHandle(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

SiblingCall SiblingEncryptString(const wchar_t* lpszPlain, CStringEx& strProtected) {
  return CallCipher(kSiblingEncryptExport, lpszPlain, strProtected);
}

SiblingCall SiblingDecryptString(const wchar_t* lpszProtected, CStringEx& strPlain) {
  return CallCipher(kSiblingDecryptExport, lpszProtected, strPlain);
}

bool SiblingGetOAuthTokenByEmbedBrowser(const wchar_t* lpszSiteUrl,
                                        const std::function<void(const std::wstring&)>& fnOnReply) {
  const kx::platform::CModuleHandle sibling = LoadSiblingModule();
  const auto pfnSignIn =
      kx::platform::GetProc<SiblingEmbedBrowserSignInFn>(sibling.Get(), kSiblingEmbedBrowserSignInExport);
  if (!pfnSignIn) return false;
  // The sibling may have allocated the reply's buffer; it is freed before the sibling is released.
  std::wstring strReply;
  pfnSignIn(nullptr, lpszSiteUrl ? lpszSiteUrl : L"", 0, &strReply);
  if (fnOnReply) fnOnReply(strReply);
  return true;
}

bool SiblingSetDefaultSetting(const wchar_t* lpszSiteUrl, const wchar_t* lpszUserId,
                              const wchar_t* lpszReply) {
  const kx::platform::CModuleHandle sibling = LoadSiblingModule();
  const auto pfnSetDefault =
      kx::platform::GetProc<SiblingSetDefaultSettingFn>(sibling.Get(), kSiblingSetDefaultSettingExport);
  if (!pfnSetDefault) return false;
  pfnSetDefault(lpszSiteUrl ? lpszSiteUrl : L"", lpszUserId ? lpszUserId : L"", lpszReply ? lpszReply : L"");
  return true;
}

}  // namespace kx::network

HRESULT EncryptStringFuc(CStringEx strPlain, CStringEx& strOut) {
  return kx::network::SiblingEncryptString(strPlain.GetString(), strOut) == kx::network::SiblingCall::kDone
             ? S_OK
             : E_FAIL;
}

HRESULT DecryptStringFuc(CStringEx strProtected, CStringEx& strOut) {
  return kx::network::SiblingDecryptString(strProtected.GetString(), strOut) ==
                 kx::network::SiblingCall::kDone
             ? S_OK
             : E_FAIL;
}
