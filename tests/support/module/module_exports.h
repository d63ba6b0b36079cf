// The exports of a loaded kxSSO.dll, taken by name as a plug-in host takes them. Needs only the
// public header, so that programs that must hold no other copy of the module's code can use it.
#pragma once

#include <windows.h>

#include <kxsso/kxsso.h>

namespace kx::test {

// An export that the module lacks, or every one when it is not loaded, stays null.
struct CModuleExports {
  CModuleExports() = default;
  explicit CModuleExports(HMODULE module) { Resolve(module); }
  void Resolve(HMODULE module);
  // Every export was found.
  bool Complete() const;

  PFN_KXGetSSOTicket GetSSOTicket = nullptr;
  PFN_KXIsSupportSSO IsSupportSSO = nullptr;
  PFN_KXSSOUnit Unit = nullptr;
  PFN_KXSSOCancel Cancel = nullptr;
  PFN_KXSSOSetDlgCaption SetDlgCaption = nullptr;
  PFN_KXCheckSiteType CheckSiteType = nullptr;
  PFN_KXCheckZJTicket CheckZJTicket = nullptr;
  PFN_KXGetThirdPartyOAuthToken GetThirdPartyOAuthToken = nullptr;
};

// Owns one load of the module and ends it as a host must: KXSSOUnit, then FreeLibrary, on the
// thread that destroys it.
class CModuleLoad {
 public:
  explicit CModuleLoad(HMODULE module) : m_module(module) {}
  ~CModuleLoad() { Reset(); }
  CModuleLoad(const CModuleLoad&) = delete;
  CModuleLoad& operator=(const CModuleLoad&) = delete;

  HMODULE Get() const { return m_module; }
  // Ends the load now (FreeLibrary alone when the module has no KXSSOUnit).
  void Reset();

 private:
  HMODULE m_module;
};

}  // namespace kx::test
