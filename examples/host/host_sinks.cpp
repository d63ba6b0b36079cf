#include "host_sinks.h"

#include <cwchar>

#include "console_text.h"
#include "result_names.h"
#include "ticket_fields.h"

namespace kxhost {
namespace {

// The module calls in through these slots, so no exception may leave them; an answer that could
// not be handled still ends the run, as a failure.
template <class Body>
void Guarded(Answer& answer, Body body) noexcept {
  try {
    body();
  } catch (...) {
    answer = Answer::kFailure;
    PrintErrorLine(L"handling an answer failed");
  }
}

}  // namespace

void CHostSinks::PrintText(const wchar_t* label, LPCWSTR text, bool secret) const {
  std::wstring line = std::wstring(L"  ") + label + L": ";
  if (!text) {
    line += L"NULL";
  } else if (secret && !m_showSecrets) {
    line += std::to_wstring(std::wcslen(text)) + L" characters";
  } else {
    line += text;
  }
  PrintLine(line);
}

void CHostSinks::PrintTicketFields(LPCWSTR ticketXml) const {
  for (const TicketField& field : TicketFields(ticketXml)) {
    const std::wstring label = L"  " + field.name;
    PrintText(label.c_str(), field.value.c_str(), field.secret);
  }
}

bool CHostSinks::CheckCookie(void* lpData) const {
  if (lpData == &m_cookie) return true;
  PrintErrorLine(L"lpData came back changed");
  return false;
}

void CHostSinks::Record(HostCommand answered, bool success) {
  if (m_answer != Answer::kNone) {
    PrintErrorLine(L"a further answer came after the first");
    m_answer = Answer::kFailure;
    return;
  }
  if (answered != m_command) {
    PrintErrorLine(std::wstring(L"the answer belongs to ") + CommandName(answered) + L", not to " +
                   CommandName(m_command));
    success = false;
  }
  m_answer = success ? Answer::kSuccess : Answer::kFailure;
}

void CHostSinks::OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void* lpData) {
  Guarded(m_answer, [&] {
    PrintLine(L"OnGetSSOTicket: " + ResultText(dwResult));
    PrintText(L"ticket XML", ticketXml, true);
    if (ticketXml && !m_showSecrets) PrintTicketFields(ticketXml);
    const bool cookie = CheckCookie(lpData);
    Record(HostCommand::kTicket, cookie && dwResult == KXSSO_RESULT_SUCCESS && ticketXml);
  });
}

void CHostSinks::OnIsSupportSSO(DWORD dwResult, LPCWSTR response, void* lpData) {
  Guarded(m_answer, [&] {
    PrintLine(L"OnIsSupportSSO: " + ResultText(dwResult));
    PrintText(L"response", response, false);
    const bool cookie = CheckCookie(lpData);
    Record(HostCommand::kSupport, cookie && dwResult == KXSSO_RESULT_SUCCESS);
  });
}

void CHostSinks::OnCheckSiteType(DWORD dwResult, int siteType) {
  Guarded(m_answer, [&] {
    PrintLine(L"OnCheckSiteType: " + SiteTypeResultText(dwResult));
    PrintLine(L"  site type: " + SiteTypeText(siteType));
    Record(HostCommand::kSiteType, dwResult == KXSSO_RESULT_SITE_TYPE_READ);
  });
}

void CHostSinks::OnCheckZJTicket(DWORD dwResult, LPCWSTR ticket, LPCWSTR userName, LPCWSTR accessToken,
                                 LPCWSTR oauthData) {
  Guarded(m_answer, [&] {
    PrintLine(L"OnCheckZJTicket: " + ResultText(dwResult));
    PrintText(L"ticket", ticket, true);
    PrintText(L"user name", userName, false);
    PrintText(L"access token", accessToken, true);
    PrintText(L"OAuth data", oauthData, true);
    Record(HostCommand::kZJTicket, dwResult == KXSSO_RESULT_SUCCESS);
  });
}

void CHostSinks::OnGetThirdPartyOAuthToken(DWORD dwResult, const ThirdPartyTokenInfo* info) {
  Guarded(m_answer, [&] {
    PrintLine(L"OnGetThirdPartyOAuthToken: " + ResultText(dwResult));
    if (!info) {
      PrintLine(L"  info: NULL");
    } else {
      PrintText(L"user name", info->userName, false);
      PrintText(L"site URL", info->siteFullUrl, false);
      PrintText(L"access token", info->accessToken, true);
      PrintText(L"OAuth data", info->oauthData, true);
    }
    Record(HostCommand::kThirdPartyToken, dwResult == KXSSO_RESULT_SUCCESS && info);
  });
}

}  // namespace kxhost
