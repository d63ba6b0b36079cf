// The host's callback objects: they print what the module hands back and remember the first
// answer, which ends the run.
#pragma once

#include <kxsso/kxsso.h>

#include <string>

#include "host_options.h"

namespace kxhost {

enum class Answer { kNone, kSuccess, kFailure };

class CHostSinks final : public ISSOTicketSink, public ISSOCheckSink, public IThirdPartyTokenSink {
 public:
  CHostSinks(HostCommand command, bool showSecrets) : m_command(command), m_showSecrets(showSecrets) {}

  // What the host passes as lpData; it must come back unchanged.
  void* Cookie() { return &m_cookie; }
  Answer GetAnswer() const { return m_answer; }

  void OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void* lpData) override;
  void OnIsSupportSSO(DWORD dwResult, LPCWSTR response, void* lpData) override;
  void OnCheckSiteType(DWORD dwResult, int siteType) override;
  void OnCheckZJTicket(DWORD dwResult, LPCWSTR ticket, LPCWSTR userName, LPCWSTR accessToken,
                       LPCWSTR oauthData) override;
  void OnGetThirdPartyOAuthToken(DWORD dwResult, const ThirdPartyTokenInfo* info) override;

 private:
  // Prints "label: text", or only the length of a secret unless secrets are shown.
  void PrintText(const wchar_t* label, LPCWSTR text, bool secret) const;
  // One line per field of the ticket XML, secrets as lengths.
  void PrintTicketFields(LPCWSTR ticketXml) const;
  bool CheckCookie(void* lpData) const;
  // The first answer counts; a later one is a fault of the module.
  void Record(HostCommand answered, bool success);

  HostCommand m_command;
  bool m_showSecrets;
  Answer m_answer = Answer::kNone;
  int m_cookie = 0;
};

}  // namespace kxhost
