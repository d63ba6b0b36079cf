// The newer platform's links: its pages live under the server alone, and a tick count keeps each
// link unique.
#include <windows.h>

#include <string>
#include <utility>

#include "siteapi/behavior/link_text.h"
#include "siteapi/behavior/zandor_behaviors.h"

using kx::siteapi::behavior::EncodeServer;
using kx::siteapi::behavior::LinkTicks;

namespace {

// Builds links from a few fixed pages: the profile page, the meeting page with an optional action,
// and two password pages. The public methods pick a page and pass on their arguments; four go
// through MeetingPage, and two others reuse GetMyRoomLink. Server, user and credential are encoded
// as they enter a format, so callers pass them as plain text; the encrypted user name is the
// exception. Nothing is kept between calls.
constexpr char kProfile[] = "https://%s/zandor/profile.do?KX=1&username=%s&ticket=%s&IsLogin=1&rnd=%lu";
// The meeting page: server, user, ticket, then the action ("" for the meeting list).
constexpr char kMeetingPage[] = "https://%s/zandor/kxmeeting.do?username=%s&ticket=%s%s&rnd=%lu";
// Follows the ticket directly in kMeetingPage and is not encoded, hence the leading "&".
constexpr char kActionJoinByNumber[] = "&action=joinbynumber";
constexpr char kActionSchedule[] = "&action=schedule";
constexpr char kActionRecording[] = "&action=recording";
constexpr char kActionMeetingList[] = "";
// Takes the server alone and carries no tick count, so the same server gives the same link each
// time.
constexpr char kForgotPassword[] = "https://%s/zandor/forgetPw";
constexpr char kChangePassword[] = "https://%s/zandor/updatePw?encryptedUserName=%s&rnd=%lu";

// With user "ann", ticket "T1", kActionSchedule and a tick count of 500 the query is
// "username=ann&ticket=T1&action=schedule&rnd=500". With kActionMeetingList the action drops out
// and "&rnd=" comes right after the ticket.
std::string MeetingPage(const std::string& server, const std::string& user, const std::string& ticket,
                        const char* pszAction) {
  // The arguments must keep the order of the format: four texts, then the number for %lu.
  // FormatUrl gets them as plain C arguments, which is why each string is passed by c_str().
  return FormatUrl(kMeetingPage, EncodeServer(server).c_str(), FormEncode(user.c_str()).c_str(),
                   FormEncode(ticket.c_str()).c_str(), pszAction, LinkTicks());
}

}  // namespace

std::string ZandorRequireLinkBehavior::GetMyRoomLink(std::string server, std::string /*siteName*/,
                                                     std::string userName, std::string credential,
                                                     bool /*isTicket*/) {
  // The format has a single credential name, "ticket", so a session key would be sent under it
  // too.
  return FormatUrl(kProfile, EncodeServer(server).c_str(), FormEncode(userName.c_str()).c_str(),
                   FormEncode(credential.c_str()).c_str(), LinkTicks());
}

std::string ZandorRequireLinkBehavior::GetJoinByNumberLink(std::string server, std::string /*siteName*/,
                                                           std::string userIdentity, std::string ticket) {
  return MeetingPage(server, userIdentity, ticket, kActionJoinByNumber);
}

std::string ZandorRequireLinkBehavior::GetScheduleLink(std::string server, std::string /*siteName*/,
                                                       std::string userIdentity, std::string ticket,
                                                       int /*serviceType*/) {
  return MeetingPage(server, userIdentity, ticket, kActionSchedule);
}

std::string ZandorRequireLinkBehavior::GetAudioAccountLink(std::string server, std::string siteName,
                                                           std::string userIdentity, std::string credential,
                                                           bool /*isTicket*/) {
  // The strings are this method's own copies and are not used again, so they can be moved on
  // without touching the caller's. The final true only fills the parameter, which GetMyRoomLink
  // ignores. The call is virtual: a subclass that overrides GetMyRoomLink changes this link as
  // well.
  return GetMyRoomLink(std::move(server), std::move(siteName), std::move(userIdentity), std::move(credential),
                       true);
}

std::string ZandorRequireLinkBehavior::GetRecordingsLink(std::string server, std::string /*siteName*/,
                                                         std::string userIdentity, std::string credential,
                                                         bool /*isTicket*/) {
  // The credential takes the ticket's place in the meeting page, whatever isTicket says.
  return MeetingPage(server, userIdentity, credential, kActionRecording);
}

std::string ZandorRequireLinkBehavior::GetMyMeetingsLink(std::string server, std::string /*siteName*/,
                                                         std::string userName, std::string ticket) {
  return MeetingPage(server, userName, ticket, kActionMeetingList);
}

std::string ZandorRequireLinkBehavior::GetPreferencesLink(std::string server, std::string siteName,
                                                          std::string userName, std::string ticket) {
  // Preferences have no sub-page here as they do in the classic frame; the user lands on the
  // profile page.
  return GetMyRoomLink(std::move(server), std::move(siteName), std::move(userName), std::move(ticket), true);
}

std::string ZandorRequireLinkBehavior::GetForgotPasswordLink(std::string server, std::string /*siteName*/,
                                                             bool /*identityServiceLogin*/) {
  // One page serves both kinds of login, so identityServiceLogin makes no difference.
  return FormatUrl(kForgotPassword, EncodeServer(server).c_str());
}

// The site expects the encrypted user name as it was handed out, without further encoding.
std::string ZandorRequireLinkBehavior::GetChangePasswordLink(std::string server, std::string /*siteName*/,
                                                             std::string encryptedUserName) {
  return FormatUrl(kChangePassword, EncodeServer(server).c_str(), encryptedUserName.c_str(), LinkTicks());
}

std::string ZandorRequireLinkBehavior::GetAudioSettingsLink(std::string /*server*/, std::string /*siteName*/,
                                                            std::string /*userName*/,
                                                            std::string /*credential*/, bool /*isTicket*/) {
  // The override is needed even though it builds nothing: without it the inherited method would
  // return a link into the classic platform's frame.
  return {};
}

// Has to be overridden along with the links, or the inherited true would make callers take these
// links for classic ones.
bool ZandorRequireLinkBehavior::IsClassicPlatform() { return false; }
