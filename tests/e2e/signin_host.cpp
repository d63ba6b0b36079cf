#include "e2e/signin_host.h"

#include <atomic>

namespace kx::test {
namespace {

std::wstring Text(LPCWSTR text) { return text ? std::wstring(text) : std::wstring(); }

template <typename F>
F Export(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

std::wstring TestSiteOrigin() {
  wchar_t value[512];
  const DWORD length = ::GetEnvironmentVariableW(L"KX_SITE_URL", value, ARRAYSIZE(value));
  return length && length < ARRAYSIZE(value) ? std::wstring(value, length) : std::wstring();
}

std::wstring FreshSiteName(const std::wstring& profile) {
  static std::atomic<unsigned> next{0};
  return profile + L"-e2e" + std::to_wstring(::GetCurrentProcessId()) + L"x" + std::to_wstring(++next);
}

std::wstring TicketElement(const std::wstring& xml, const std::wstring& name) {
  const std::wstring open = L"<" + name + L">";
  const size_t begin = xml.find(open);
  if (begin == std::wstring::npos) return {};
  const size_t end = xml.find(L"</" + name + L">", begin);
  if (end == std::wstring::npos) return {};
  return xml.substr(begin + open.size(), end - begin - open.size());
}

void CTicketSink::OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void* lpData) {
  tickets.push_back({dwResult, ticketXml != nullptr, Text(ticketXml), lpData});
  m_event.Set();
}

void CTicketSink::OnIsSupportSSO(DWORD dwResult, LPCWSTR response, void* lpData) {
  supports.push_back({dwResult, response != nullptr, Text(response), lpData});
  m_event.Set();
}

void CCheckSink::OnCheckSiteType(DWORD dwResult, int siteType) {
  siteTypes.emplace_back(dwResult, siteType);
  m_event.Set();
}

void CCheckSink::OnCheckZJTicket(DWORD dwResult, LPCWSTR ticket, LPCWSTR userName, LPCWSTR accessToken,
                                 LPCWSTR oauthData) {
  logins.push_back({dwResult, Text(ticket), Text(userName), Text(accessToken), Text(oauthData)});
  m_event.Set();
}

void CThirdPartySink::OnGetThirdPartyOAuthToken(DWORD dwResult, const ThirdPartyTokenInfo* info) {
  ThirdPartyResult result{dwResult};
  if (info) {
    result.userName = Text(info->userName);
    result.siteFullUrl = Text(info->siteFullUrl);
    result.accessToken = Text(info->accessToken);
    result.oauthData = Text(info->oauthData);
  }
  results.push_back(std::move(result));
  m_event.Set();
}

CSignInHost::CSignInHost(PackageContents contents) : m_package(std::move(contents)) {
  m_module = m_package.Load();
  if (!m_module) return;
  GetSSOTicket = Export<PFN_KXGetSSOTicket>(m_module, "KXGetSSOTicket");
  IsSupportSSO = Export<PFN_KXIsSupportSSO>(m_module, "KXIsSupportSSO");
  Unit = Export<PFN_KXSSOUnit>(m_module, "KXSSOUnit");
  Cancel = Export<PFN_KXSSOCancel>(m_module, "KXSSOCancel");
  SetDlgCaption = Export<PFN_KXSSOSetDlgCaption>(m_module, "KXSSOSetDlgCaption");
  CheckSiteType = Export<PFN_KXCheckSiteType>(m_module, "KXCheckSiteType");
  CheckZJTicket = Export<PFN_KXCheckZJTicket>(m_module, "KXCheckZJTicket");
  GetThirdPartyOAuthToken = Export<PFN_KXGetThirdPartyOAuthToken>(m_module, "KXGetThirdPartyOAuthToken");
}

CSignInHost::~CSignInHost() {
  if (!m_module) return;
  if (Unit) Unit();
  ::FreeLibrary(m_module);
}

bool CSignInHost::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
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
    HANDLE handle = event.Handle();
    ::MsgWaitForMultipleObjectsEx(1, &handle, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

HWND CSignInHost::VisibleDialog() const {
  struct Search {
    DWORD thread;
    HWND found;
  } search{::GetCurrentThreadId(), nullptr};
  ::EnumThreadWindows(
      search.thread,
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (!::IsWindowVisible(hwnd)) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace kx::test
