#include "module/module_host.h"

#include "support/pump/message_pump.h"

namespace kx::bench {
namespace {

HMODULE LoadPackagedModule() {
  const std::wstring path = ProgramFolder() + L"package\\kxSSO.dll";
  return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  const size_t slash = folder.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

void CCountingSinks::OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void*) {
  ++tickets;
  lastTicketResult = dwResult;
  if (keepTicket) lastTicketXml = ticketXml ? ticketXml : L"";
}

void CCountingSinks::OnIsSupportSSO(DWORD dwResult, LPCWSTR, void*) {
  ++supports;
  lastSupportResult = dwResult;
}

void CCountingSinks::OnCheckSiteType(DWORD dwResult, int siteType) {
  ++siteTypes;
  lastSiteTypeResult = dwResult;
  lastSiteType = siteType;
}

void CCountingSinks::OnCheckZJTicket(DWORD, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR) {}

CModuleHost::CModuleHost() : m_module(LoadPackagedModule()) {
  Resolve(m_module.Get());
  if (Complete()) return;
  m_module.Reset();
  Resolve(nullptr);
}

bool CModuleHost::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  return test::PumpUntil(done, {.endAtQuit = true}, timeoutMs);
}

}  // namespace kx::bench
