// The URL interface's request catalogue: for each query the record's packet and URL types and how
// the client watches the request once it is sent. A builder picks its row, fills the record's
// fields and the request's URL and body, and hands both to CRvURLCtrl::SendQuery; a new query is
// a new row and a builder of a few lines.
#pragma once

#include <string>

namespace kx::siteapi {

// m_nUsingPacketType stays as it is.
inline constexpr int kKeepUsingType = -1000;

struct CUrlQueryRow {
  const char* m_pszName;  // the builder's scope trace
  int m_nPacketType;      // selects the reply parser
  int m_nURLType;         // the request type and the high word of WM_URLRESPONSE
  int m_nBudget;          // m_nTimeOutBudget after a successful send
  unsigned m_nPeriodMs;   // period of timer 1001
  int m_nUsingType;       // m_nUsingPacketType after a successful send, or kKeepUsingType
};

namespace url_query {
// clang-format off
inline constexpr CUrlQueryRow kSiteName            {"CRvURLCtrl::GetSiteName",             105, 105, 300, 100, kKeepUsingType};
inline constexpr CUrlQueryRow kRemoteAccessList    {"CRvURLCtrl::DisplayAllComputersByRX", 21,  9,   500, 500, kKeepUsingType};
inline constexpr CUrlQueryRow kEndMeeting          {"CRvURLCtrl::EndMeeting",              25,  14,  500, 100, 14};
inline constexpr CUrlQueryRow kJid                 {"CRvURLCtrl::GetJID",                  27,  16,  300, 100, 27};
inline constexpr CUrlQueryRow kLogin               {"CRvURLCtrl::GetQLLogin",              100, 100, 300, 100, 100};
inline constexpr CUrlQueryRow kFeatureConfig       {"CRvURLCtrl::GetKXFeatureConfig",      11,  11,  300, 100, 11};
inline constexpr CUrlQueryRow kJoinToken           {"CRvURLCtrl::GetKXJoinToken",          36,  107, 500, 100, 107};
inline constexpr CUrlQueryRow kVersionFile         {"CRvURLCtrl::GetKXVersionFile",        6,   6,   300, 100, 6};
inline constexpr CUrlQueryRow kScheduledTicket     {"CRvURLCtrl::GetScheduledParam",       101, 106, 300, 100, kKeepUsingType};
inline constexpr CUrlQueryRow kScheduledJoin       {"CRvURLCtrl::GetScheduledParam",       19,  106, 300, 100, kKeepUsingType};
inline constexpr CUrlQueryRow kSessionTicket       {"CRvURLCtrl::GetSessionTicket",        29,  17,  300, 100, 29};
inline constexpr CUrlQueryRow kInviteBySms         {"CRvURLCtrl::InviteBySMS",             -1,  10,  100, 100, 10};
inline constexpr CUrlQueryRow kJoinTicket          {"CRvURLCtrl::SNJoin",                  101, 101, 300, 100, kKeepUsingType};
inline constexpr CUrlQueryRow kJoin                {"CRvURLCtrl::SNJoin",                  19,  19,  300, 100, kKeepUsingType};
inline constexpr CUrlQueryRow kJoinScheduled       {"CRvURLCtrl::SNJoin",                  19,  106, 300, 100, kKeepUsingType};
inline constexpr CUrlQueryRow kJoinOtherSite       {"CRvURLCtrl::SNJoinOtherSite",         20,  20,  300, 100, kKeepUsingType};
inline constexpr CUrlQueryRow kJoinOtherSiteStart  {"CRvURLCtrl::SNJoinOtherSite",         20,  106, 300, 100, kKeepUsingType};
inline constexpr CUrlQueryRow kStart               {"CRvURLCtrl::KXStart",                 18,  7,   500, 100, 7};
inline constexpr CUrlQueryRow kStartScheduled      {"CRvURLCtrl::KXStartScheduled",        18,  106, 500, 100, 106};
inline constexpr CUrlQueryRow kStartScheduledPlain {"CRvURLCtrl::KXStartScheduled",        18,  8,   500, 100, 8};
inline constexpr CUrlQueryRow kPrepareHvn          {"CRvURLCtrl::KXPrepareHVN",            18,  102, 500, 50,  102};
inline constexpr CUrlQueryRow kWarmUp              {"CRvURLCtrl::WarmUpAndDownload",       36,  102, 500, 100, 102};
inline constexpr CUrlQueryRow kWarmUpForSite       {"CRvURLCtrl::WarmUpAndDownloadForSite", 36, 104, 500, 100, 104};
// clang-format on
}  // namespace url_query

// The login-ticket requests: the XML envelope of packet type 16, then the browser page of the URL
// type (types 4 and 18 open none; the receiver reads the ticket from the record).
struct CLoginTicketRow {
  const char* m_pszName;
  int m_nURLType;
};

namespace login_ticket {
inline constexpr CLoginTicketRow kStart{"CRvURLCtrl::SNStart", 0};
inline constexpr CLoginTicketRow kJoin{"CRvURLCtrl::SNJoin", 1};
inline constexpr CLoginTicketRow kSchedule{"CRvURLCtrl::SNSchedule", 2};
inline constexpr CLoginTicketRow kStartSchedule{"CRvURLCtrl::SNStartSchedule", 3};
inline constexpr CLoginTicketRow kTicket{"CRvURLCtrl::GetTicket", 4};
inline constexpr CLoginTicketRow kDoUrl{"CRvURLCtrl::SNDoUrl", 5};
inline constexpr CLoginTicketRow kAudioAccount{"CRvURLCtrl::GotoCreateAudioAccount", 12};
inline constexpr CLoginTicketRow kTicketInSso{"CRvURLCtrl::GetTKinSSO", 18};
}  // namespace login_ticket

}  // namespace kx::siteapi

// The options of a meeting that KXStart starts; owned by the caller. KXStart sends the topic when
// m_nTopicFlag is not 0 and the password when m_nPasswordFlag is not 0.
struct MeetingOptions {
  std::wstring m_strTopic;
  std::wstring m_strPassword;
  std::wstring m_strAgenda;
  std::wstring m_strTrackingCode;
  int m_nTopicFlag = 0;
  int m_nPasswordFlag = 0;
};
