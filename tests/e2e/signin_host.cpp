#include "e2e/signin_host.h"

#include <atomic>

#include "support/pump/message_pump.h"

namespace kx::test {
namespace {

std::wstring Text(LPCWSTR text) { return text ? std::wstring(text) : std::wstring(); }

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

CSignInHost::CSignInHost(PackageContents contents)
    : m_package(std::move(contents)), m_module(m_package.Load()) {
  Resolve(m_module.Get());
}

bool CSignInHost::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  return test::PumpUntil(done, {.endAtQuit = true, .wake = event.Handle()}, timeoutMs);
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
