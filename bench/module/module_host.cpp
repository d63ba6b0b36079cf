#include "module/module_host.h"

namespace kx::bench {
namespace {

template <typename F>
F Export(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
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

CModuleHost::CModuleHost() {
  const std::wstring path = ProgramFolder() + L"package\\kxSSO.dll";
  m_module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!m_module) return;
  GetSSOTicket = Export<PFN_KXGetSSOTicket>(m_module, "KXGetSSOTicket");
  IsSupportSSO = Export<PFN_KXIsSupportSSO>(m_module, "KXIsSupportSSO");
  Unit = Export<PFN_KXSSOUnit>(m_module, "KXSSOUnit");
  CheckSiteType = Export<PFN_KXCheckSiteType>(m_module, "KXCheckSiteType");
  if (!GetSSOTicket || !IsSupportSSO || !Unit || !CheckSiteType) {
    ::FreeLibrary(m_module);
    m_module = nullptr;
  }
}

CModuleHost::~CModuleHost() {
  if (!m_module) return;
  Unit();
  ::FreeLibrary(m_module);
}

bool CModuleHost::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    MSG msg;
    while (!done() && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return done();
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (done()) return true;
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

}  // namespace kx::bench
