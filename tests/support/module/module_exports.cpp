#include "support/module/module_exports.h"

namespace kx::test {
namespace {

template <typename F>
F Export(HMODULE module, const char* name) {
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

}  // namespace

void CModuleExports::Resolve(HMODULE module) {
  GetSSOTicket = Export<PFN_KXGetSSOTicket>(module, "KXGetSSOTicket");
  IsSupportSSO = Export<PFN_KXIsSupportSSO>(module, "KXIsSupportSSO");
  Unit = Export<PFN_KXSSOUnit>(module, "KXSSOUnit");
  Cancel = Export<PFN_KXSSOCancel>(module, "KXSSOCancel");
  SetDlgCaption = Export<PFN_KXSSOSetDlgCaption>(module, "KXSSOSetDlgCaption");
  CheckSiteType = Export<PFN_KXCheckSiteType>(module, "KXCheckSiteType");
  CheckZJTicket = Export<PFN_KXCheckZJTicket>(module, "KXCheckZJTicket");
  GetThirdPartyOAuthToken = Export<PFN_KXGetThirdPartyOAuthToken>(module, "KXGetThirdPartyOAuthToken");
}

bool CModuleExports::Complete() const {
  return GetSSOTicket && IsSupportSSO && Unit && Cancel && SetDlgCaption && CheckSiteType && CheckZJTicket &&
         GetThirdPartyOAuthToken;
}

void CModuleLoad::Reset() {
  if (m_module == nullptr) return;
  if (const auto unit = Export<PFN_KXSSOUnit>(m_module, "KXSSOUnit")) unit();
  ::FreeLibrary(m_module);
  m_module = nullptr;
}

}  // namespace kx::test
