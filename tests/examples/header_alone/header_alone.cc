// The public header on its own, as a host built with another compiler sees it: it must compile
// with no other include before it, in every C++ standard a host may use (C++98 included, so no
// newer syntax below), and its function types must agree with its declarations.
#include <kxsso/kxsso.h>

namespace {

class CAllSinks : public ISSOTicketSink, public ISSOCheckSink, public IThirdPartyTokenSink {
 public:
  void OnGetSSOTicket(DWORD, LPCWSTR, void*) {}
  void OnIsSupportSSO(DWORD, LPCWSTR, void*) {}
  void OnCheckSiteType(DWORD, int) {}
  void OnCheckZJTicket(DWORD, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR) {}
  void OnGetThirdPartyOAuthToken(DWORD, const ThirdPartyTokenInfo*) {}
};

}  // namespace

// Referenced, so that no compiler may drop the checks as unused.
bool KxHeaderAloneChecks(ISSOTicketSink** ticket, ISSOCheckSink** check, IThirdPartyTokenSink** token) {
  static CAllSinks sinks;
  *ticket = &sinks;
  *check = &sinks;
  *token = &sinks;
  PFN_KXGetSSOTicket getTicket = &KXGetSSOTicket;
  PFN_KXIsSupportSSO isSupport = &KXIsSupportSSO;
  PFN_KXSSOUnit unit = &KXSSOUnit;
  PFN_KXSSOCancel cancel = &KXSSOCancel;
  PFN_KXSSOSetDlgCaption caption = &KXSSOSetDlgCaption;
  PFN_KXCheckSiteType siteType = &KXCheckSiteType;
  PFN_KXCheckZJTicket zjTicket = &KXCheckZJTicket;
  PFN_KXGetThirdPartyOAuthToken thirdParty = &KXGetThirdPartyOAuthToken;
  const DWORD results[] = {KXSSO_RESULT_SUCCESS,        KXSSO_RESULT_NETWORK_ERROR,
                           KXSSO_RESULT_NOT_SUPPORTED,  KXSSO_RESULT_CANCELLED,
                           KXSSO_RESULT_UNAUTHORIZED,   KXSSO_RESULT_THIRD_PARTY_CLOSED,
                           KXSSO_RESULT_SITE_TYPE_READ, KXSSO_RESULT_SITE_TYPE_UNREADABLE};
  const int types[] = {KXSSO_SITE_TYPE_NONE,         KXSSO_SITE_TYPE_IDENTITY_SERVICE,
                       KXSSO_SITE_TYPE_SSO,          KXSSO_SITE_TYPE_NON_SSO,
                       KXSSO_SITE_TYPE_UNSUCCESSFUL, KXSSO_REQUEST_TICKET,
                       KXSSO_REQUEST_SUPPORT,        KXSSO_CLIENT_GOOGLE,
                       KXSSO_CLIENT_OFFICE365,       KXSSO_CLIENT_FACEBOOK};
  return getTicket && isSupport && unit && cancel && caption && siteType && zjTicket && thirdParty &&
         results[0] == 1 && types[0] == 0;
}
