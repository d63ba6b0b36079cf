// kxSSO.dll loaded by its full path, as a plug-in host loads it, with its eight exports.
#pragma once

#include <windows.h>

#include <kxsso/kxsso.h>

#include <string>

namespace kxhost {

struct SsoExports {
  PFN_KXGetSSOTicket getSSOTicket = nullptr;
  PFN_KXIsSupportSSO isSupportSSO = nullptr;
  PFN_KXSSOUnit unit = nullptr;
  PFN_KXSSOCancel cancel = nullptr;
  PFN_KXSSOSetDlgCaption setDlgCaption = nullptr;
  PFN_KXCheckSiteType checkSiteType = nullptr;
  PFN_KXCheckZJTicket checkZJTicket = nullptr;
  PFN_KXGetThirdPartyOAuthToken getThirdPartyOAuthToken = nullptr;
};

class CSsoModule {
 public:
  CSsoModule() = default;
  ~CSsoModule();
  CSsoModule(const CSsoModule&) = delete;
  CSsoModule& operator=(const CSsoModule&) = delete;

  // Loads the module at path (made full first, so that its own folder is searched for the
  // libraries beside it) and resolves every export. On failure nothing stays loaded and error
  // says why.
  bool Load(const std::wstring& path, std::wstring& error);

  const SsoExports& Exports() const { return m_exports; }
  const std::wstring& Path() const { return m_path; }

 private:
  HMODULE m_module = nullptr;
  std::wstring m_path;
  SsoExports m_exports;
};

// kxSSO.dll in this program's own folder.
std::wstring DefaultModulePath();

// "error 126 (The specified module could not be found.)"
std::wstring SystemErrorText(DWORD error);

}  // namespace kxhost
