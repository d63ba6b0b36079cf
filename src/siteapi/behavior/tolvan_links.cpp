// The classic platform's links. Most pages are reached through the site's sign-in form, which
// takes the credential and the encoded target page; the rest are pages of the user's frame.
#include <windows.h>

#include <string>

#include "siteapi/behavior/link_text.h"
#include "siteapi/behavior/tolvan_behaviors.h"

using kx::siteapi::behavior::EncodeServer;
using kx::siteapi::behavior::LinkTicks;

namespace {

// The sign-in form names a ticket "TK" and a session key "SK".
constexpr char kTicketName[] = "TK";
constexpr char kSessionKeyName[] = "SK";
// The two sign-in formats differ only in the credential's name. Both take server, site name,
// credential, identity and target in that order; since all five are %s, a swapped pair would
// compile and give a wrong link.
constexpr char kSignInTicket[] = "https://%s/%s/p.php?AT=LI&isUTF8=1&TK=%s&QID=%s&MU=%s";
constexpr char kSignInSessionKey[] = "https://%s/%s/p.php?AT=LI&isUTF8=1&SK=%s&QID=%s&MU=%s";

// Target pages of the sign-in form, each formatted with the raw server and site name.
struct CServicePage {
  int nServiceType;
  // Takes exactly two texts, the server and then the site name, because SignInLink passes these
  // two for every target page.
  const char* pszFormat;
};
// There is no row for 3, so SchedulePage treats it like any unknown number. A new service type
// needs just a row here.
constexpr CServicePage kSchedulePages[] = {
    {0, "https://%s/%s/e.php?AT=OCS&IT=1"},   {1, "https://%s/%s/e.php?AT=CM"},
    {2, "https://%s/%s/k2/e.php?AT=CM"},      {4, "https://%s/%s/qav/e.php?AT=CM"},
    {5, "https://%s/%s/limelit/e.php?AT=CM"},
};
// The target pages have a query of their own. It reaches the sign-in form as part of the single
// value MU, which is why SignInLink encodes the finished page as a whole.
constexpr char kJoinByNumberPage[] = "https://%s/%s/joinMeetingByNumber.php?KX=1&languageID=1";
constexpr char kAudioAccountPage[] =
    "https://%s/%s/teleconfaccount.php?resFunction=0&form=&backUrl=0&serviceType=YV&currentIndex=0&KX=1";
constexpr char kRecordingsPage[] = "https://%s/%s/servicerds.php?SP=GH";

// The user's frame: server, site name, user name, credential name, credential, then the sub-page.
constexpr char kFramePage[] =
    "https://%s/%s/mytavro/tool/frame/mytavroframe.php?YVAT=yv&strUserName=%s&%s=%s&UTF8=1%s";
// Sub-pages are appended to the frame link without encoding, so each has to start with "&" and be
// valid query text already.
constexpr char kFrameMyRoom[] = "&SubMenu=KXHVN";
// Opens the frame without choosing a sub-page; the link then ends in "UTF8=1".
constexpr char kFrameMyMeetings[] = "";
constexpr char kFramePreferences[] = "&SubMenu=MPSP";
constexpr char kFrameAudioSettings[] = "&SubMenu=KXIMS&Type=audio";

// Here the site name is a query value, siteurl, and not a part of the path as in most classic
// links.
constexpr char kForgotPasswordIdentityService[] =
    "https://%s/dispatcher/ZJAuthService.do?cmd=login&siteurl=%s&from=KX&locale=null";
constexpr char kForgotPassword[] = "https://%s/%s/mytavro/site/forgotpwd.php?EFlag=1&Rnd=%lu";
constexpr char kChangePassword[] = "https://%s/yv3300/mytavro/forgotpwd.do?siteurl=%s";

// An empty target format leaves the sign-in link ending in "MU=".
std::string SignInLink(const std::string& server, const std::string& siteName, const std::string& identity,
                       const std::string& credential, bool isTicket, const char* pszTargetFormat) {
  // Reads the first character of the format, so the pointer must not be null; "" is the way to say
  // that there is no target. Server and site name are not encoded at this point because the whole
  // target is encoded below, and a second pass would encode the escapes themselves.
  const std::string target =
      *pszTargetFormat ? FormatUrl(pszTargetFormat, server.c_str(), siteName.c_str()) : std::string();
  // The temporary strings made by FormEncode live until the end of the full expression, so their
  // c_str() pointers are valid for the whole FormatUrl call. Don't move one of these pointers into
  // a variable of its own, as it would dangle.
  return FormatUrl(isTicket ? kSignInTicket : kSignInSessionKey, server.c_str(), siteName.c_str(),
                   FormEncode(credential.c_str()).c_str(), FormEncode(identity.c_str()).c_str(),
                   FormEncode(target.c_str()).c_str());
}

// Puts the user name and the credential straight into the frame page's query, without the sign-in
// form. With user name "ann", the ticket "T1" and kFrameMyRoom the query ends in
// "strUserName=ann&TK=T1&UTF8=1&SubMenu=KXHVN". One format serves both kinds of credential, since
// the name "TK" or "SK" is itself an argument.
std::string FrameLink(const std::string& server, const std::string& siteName, const std::string& userName,
                      const std::string& credential, bool isTicket, const char* pszSubPage) {
  return FormatUrl(kFramePage, EncodeServer(server).c_str(), FormEncode(siteName.c_str()).c_str(),
                   FormEncode(userName.c_str()).c_str(), isTicket ? kTicketName : kSessionKeyName,
                   FormEncode(credential.c_str()).c_str(), pszSubPage);
}

// Returns a string literal in every case, so the result needs no release and stays valid. Type 2
// gives the "k2" page; type 3 falls through the loop to "".
const char* SchedulePage(int serviceType) {
  for (const CServicePage& page : kSchedulePages) {
    if (page.nServiceType == serviceType) return page.pszFormat;
  }
  // Must be "" and not null, because SignInLink dereferences the pointer to find out whether there
  // is a target.
  return "";
}

}  // namespace

std::string TolvanRequireLinkBehavior::GetMyRoomLink(std::string server, std::string siteName,
                                                     std::string userName, std::string credential,
                                                     bool isTicket) {
  return FrameLink(server, siteName, userName, credential, isTicket, kFrameMyRoom);
}

std::string TolvanRequireLinkBehavior::GetJoinByNumberLink(std::string server, std::string siteName,
                                                           std::string userIdentity, std::string ticket) {
  // The fixed true sends the credential as "TK", so callers must pass a ticket here and not a
  // session key.
  return SignInLink(server, siteName, userIdentity, ticket, true, kJoinByNumberPage);
}

std::string TolvanRequireLinkBehavior::GetScheduleLink(std::string server, std::string siteName,
                                                       std::string userIdentity, std::string ticket,
                                                       int serviceType) {
  // For an unknown service type the user is still sent to the sign-in form, with nothing after
  // "MU="; the caller gets no sign of it.
  return SignInLink(server, siteName, userIdentity, ticket, true, SchedulePage(serviceType));
}

std::string TolvanRequireLinkBehavior::GetAudioAccountLink(std::string server, std::string siteName,
                                                           std::string userIdentity, std::string credential,
                                                           bool isTicket) {
  return SignInLink(server, siteName, userIdentity, credential, isTicket, kAudioAccountPage);
}

std::string TolvanRequireLinkBehavior::GetRecordingsLink(std::string server, std::string siteName,
                                                         std::string userIdentity, std::string credential,
                                                         bool isTicket) {
  return SignInLink(server, siteName, userIdentity, credential, isTicket, kRecordingsPage);
}

std::string TolvanRequireLinkBehavior::GetMyMeetingsLink(std::string server, std::string siteName,
                                                         std::string userName, std::string ticket) {
  // Shares the frame with GetMyRoomLink and GetPreferencesLink; only the sub-page differs.
  return FrameLink(server, siteName, userName, ticket, true, kFrameMyMeetings);
}

std::string TolvanRequireLinkBehavior::GetPreferencesLink(std::string server, std::string siteName,
                                                          std::string userName, std::string ticket) {
  return FrameLink(server, siteName, userName, ticket, true, kFramePreferences);
}

std::string TolvanRequireLinkBehavior::GetForgotPasswordLink(std::string server, std::string siteName,
                                                             bool identityServiceLogin) {
  // Both branches use the encoded host and site name, so they are worked out once, before the
  // choice.
  const std::string host = EncodeServer(server);
  const std::string site = FormEncode(siteName.c_str());
  if (identityServiceLogin) return FormatUrl(kForgotPasswordIdentityService, host.c_str(), site.c_str());
  // The tick count makes this link differ from one call to a later one, so two results should not
  // be compared as text. The identity service's link above has none.
  return FormatUrl(kForgotPassword, host.c_str(), site.c_str(), LinkTicks());
}

std::string TolvanRequireLinkBehavior::GetChangePasswordLink(std::string server, std::string siteName,
                                                             std::string /*encryptedUserName*/) {
  // The user name parameter is left unnamed because the classic page is given only the site; it
  // exists for the interface, and the newer platform's override does use it.
  return FormatUrl(kChangePassword, EncodeServer(server).c_str(), FormEncode(siteName.c_str()).c_str());
}

std::string TolvanRequireLinkBehavior::GetAudioSettingsLink(std::string server, std::string siteName,
                                                            std::string userName, std::string credential,
                                                            bool isTicket) {
  return FrameLink(server, siteName, userName, credential, isTicket, kFrameAudioSettings);
}

bool TolvanRequireLinkBehavior::IsClassicPlatform() { return true; }
