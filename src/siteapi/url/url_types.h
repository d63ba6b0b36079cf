// Numbers of the URL-interface client: packet types (which reply parser a record gets) and URL
// types (which tag its WM_URLRESPONSE).
#pragma once

namespace kx::siteapi {

inline constexpr int kPacketSiteVersionFile = 6;
inline constexpr int kPacketLoginTicket = 16;  // the XML envelope of the login-ticket query
inline constexpr int kPacketSiteStatus = 17;
inline constexpr int kPacketKxStart = 18;
inline constexpr int kPacketJoinMeeting = 19;
inline constexpr int kPacketJoinOtherSite = 20;
inline constexpr int kPacketRemoteAccessList = 21;
inline constexpr int kPacketSupportQuery = 24;
inline constexpr int kPacketEndMeeting = 25;
inline constexpr int kPacketJid = 27;
inline constexpr int kPacketSessionTicket = 29;
inline constexpr int kPacketJoinToken = 36;
inline constexpr int kPacketDefaultSettings = 100;
inline constexpr int kPacketJoinMeetingTicket = 101;
inline constexpr int kPacketSiteName = 105;
inline constexpr int kPacketFeatureConfig = 11;
inline constexpr int kPacketResultOnly = 8;

inline constexpr int kUrlTypeStart = 0;
inline constexpr int kUrlTypeJoin = 1;
inline constexpr int kUrlTypeSchedule = 2;
inline constexpr int kUrlTypeStartSchedule = 3;
inline constexpr int kUrlTypeDoUrl = 5;
inline constexpr int kUrlTypeInviteBySms = 10;
inline constexpr int kUrlTypeAudioAccount = 12;
inline constexpr int kUrlTypeJoinByUrl = 15;
inline constexpr int kUrlTypeSupportQuery = 13;
inline constexpr int kUrlTypeJoinOtherSite = 20;
inline constexpr int kUrlTypeJoinMeetingTicket = 101;

// The client's timer, and the support query's period and budget.
inline constexpr unsigned kUrlTimerId = 1001;
inline constexpr unsigned kSupportQueryPeriodMs = 500;
inline constexpr int kSupportQueryBudget = 500;
inline constexpr unsigned kLoginTicketPeriodMs = 100;
inline constexpr int kLoginTicketBudget = 100;
// A reply error that still opens the browser page.
inline constexpr int kBrowserAnywayErrorCode = 999999;

}  // namespace kx::siteapi
