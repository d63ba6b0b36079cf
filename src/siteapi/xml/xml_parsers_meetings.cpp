// The reply parsers of the meeting-list and meeting-lookup requests of the XML interface. They
// run under the client's parse lock, which also guards the meeting list.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "foundation/time/date_text.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "foundation/xml/leading_number.h"
#include "network/browser/browser_launch.h"
#include "siteapi/xml/rv_xml_ctrl.h"
#include "siteapi/xml/xml_catalog.h"
#include "siteapi/xml/xml_reply_reading.h"

namespace kx::siteapi {

namespace {

constexpr wchar_t kInProgress[] = L"INPROGRESS";
constexpr wchar_t kGmtZone[] = L"GMT 00:00, Greenwich Standard Time(Casablanca)";
constexpr int kGmtZoneId = 20;
constexpr size_t kListGrowth = 16;
// The list requests of two queries, whose last body answers the host's query.
constexpr int kTwoQueryListType = 33;
constexpr int kMeetingsByEmailType = 35;

int Decimal(const std::wstring& text) { return kx::xml::ReadLeadingInt32(text.c_str()); }

// Unlisted meetings may be joined: the site's setting begins with "true", or is missing.
bool AllowsUnlisted(const CXML& xml) {
  std::wstring text;
  if (!xml.SelectNodeValue(L"//ns1:siteInstance/ns1:morvane/ns1:snaplet/ns1:allowJoinUnlistMeeting", text))
    return true;
  return BeginsWithTrue(text);
}

bool SameSlot(const MeetingInfo& a, const MeetingInfo& b) {
  if ((a.m_nQueryMask & b.m_nQueryMask) != 0 || a.m_strConfName != b.m_strConfName) return false;
  const SYSTEMTIME& x = a.m_stStart;
  const SYSTEMTIME& y = b.m_stStart;
  return x.wYear == y.wYear && x.wMonth == y.wMonth && x.wDay == y.wDay && x.wHour == y.wHour &&
         std::abs(static_cast<int>(x.wMinute) - static_cast<int>(y.wMinute)) < 6;
}

// Merges the meeting into one that another query listed, or appends it, or drops it.
void AddMeeting(std::vector<std::unique_ptr<MeetingInfo>>& meetings, std::unique_ptr<MeetingInfo> pMeeting,
                bool bAllowUnlisted) {
  if (pMeeting->m_strSessionKey.empty()) return;
  for (const std::unique_ptr<MeetingInfo>& pOld : meetings) {
    if (!SameSlot(*pOld, *pMeeting)) continue;
    MeetingInfo& old = *pOld;
    old.m_strSessionKey = pMeeting->m_strSessionKey;
    old.m_strConfName = pMeeting->m_strConfName;
    old.m_nSessionType = pMeeting->m_nSessionType;
    old.m_nHostId = pMeeting->m_nHostId;
    old.m_nStatus = pMeeting->m_nStatus;
    old.m_nListStatus = pMeeting->m_nListStatus;
    old.m_strStartTime = pMeeting->m_strStartTime;
    old.m_strTimeZone = pMeeting->m_strTimeZone;
    old.m_nServiceType = pMeeting->m_nServiceType;
    old.m_nDuration = pMeeting->m_nDuration;
    old.m_nTimeZoneId = pMeeting->m_nTimeZoneId;
    old.m_bPasswordReq = pMeeting->m_bPasswordReq;
    old.m_nQueryMask |= pMeeting->m_nQueryMask;
    return;
  }
  if (pMeeting->m_nListStatus == 2 && !bAllowUnlisted) {
    ::OutputDebugStringW(L"this is a unlist meeting, but not allow join unlist meeting on site");
    return;
  }
  if (pMeeting->m_bAudioOnly && !pMeeting->m_bAudioInProgress) {
    KX_TRACE_INFO(
        "this is a audio only meeting and the audio status is not in-progress, so cannot start it.\n");
    return;
  }
  try {
    if (meetings.size() == meetings.capacity()) meetings.reserve(meetings.size() + kListGrowth);
    meetings.push_back(std::move(pMeeting));
  } catch (const std::bad_alloc&) {
    // The meeting goes like a dropped one.
    KX_TRACE_ERROR("out of memory: the meeting is left out of the list");
  }
}

// One "ep:session" child into the meeting.
void ReadSessionField(MeetingInfo& meeting, IXMLDOMNode* pField) {
  const std::wstring strName = NodeName(pField);
  const std::wstring strText = NodeText(pField);
  if (strName == L"ep:sessionKey") {
    meeting.m_strSessionKey = strText;
  } else if (strName == L"ep:sessionType") {
    meeting.m_nSessionType = Decimal(strText);
  } else if (strName == L"ep:serviceType") {
    if (const std::optional<int> service = ServiceNumber(strText)) meeting.m_nServiceType = *service;
  } else if (strName == L"ep:hostTavroID") {
    meeting.m_nHostId = Decimal(strText);
  } else if (strName == L"ep:duration") {
    meeting.m_nDuration = Decimal(strText);
  } else if (strName == L"ep:confName") {
    meeting.m_strConfName = strText;
  } else if (strName == L"ep:startTime") {
    meeting.m_strStartTime = strText;
  } else if (strName == L"ep:assistService") {
    for (const IXMLDOMNodePtr& pChild : ElementChildren(pField)) {
      const std::wstring strChild = NodeName(pChild.Get());
      if (strChild == L"serv:assistRequest") meeting.m_bAssistRequest = NodeText(pChild.Get()) != L"None";
      if (strChild == L"serv:confirmed") meeting.m_bAssistConfirmed = NodeText(pChild.Get()) == L"true";
    }
  } else {
    struct CFlag {
      const wchar_t* pszName;
      BOOL MeetingInfo::* pField;
    };
    static constexpr CFlag kFlags[] = {
        {L"ep:passwordReq", &MeetingInfo::m_bPasswordReq},
        {L"ep:hostJoined", &MeetingInfo::m_bHostJoined},
        {L"ep:altHost", &MeetingInfo::m_bAltHost},
        {L"ep:isAllowJBH", &MeetingInfo::m_bAllowJBH},
        {L"ep:isRecurring", &MeetingInfo::m_bRecurring},
        {L"ep:isException", &MeetingInfo::m_bException},
        {L"ep:isNextUpcomingInstance", &MeetingInfo::m_bNextUpcoming},
        {L"ep:isAudioOnly", &MeetingInfo::m_bAudioOnly},
    };
    for (const CFlag& flag : kFlags) {
      if (strName == flag.pszName) meeting.*flag.pField = strText == L"true";
    }
    if (strName == L"ep:listStatus") meeting.m_nListStatus = strText == L"PUBLIC" ? 1 : 2;
    if (strName == L"ep:status" && strText == kInProgress) meeting.m_nStatus = 2;
    if (strName == L"ep:audioStatus") meeting.m_bAudioInProgress = strText == kInProgress;
    if (strName == L"ep:hostFirstName") meeting.m_strHostName = strText;
    if (strName == L"ep:hostLastName") meeting.m_strHostName += L" " + strText;
    if (strName == L"ep:actualStartTime") meeting.m_strActualStartTime = strText;
    if (strName == L"ep:hostEmail") meeting.m_strHostEmail = strText;
    if (strName == L"ep:openTime") meeting.m_nOpenTime = Decimal(strText);
    meeting.m_nTimeZoneId = kGmtZoneId;
    meeting.m_strTimeZone = kGmtZone;
  }
}

// Types 0, 14, 20, 33 and 35: the sessions of every body. Whether the last body answers the
// host's query is the record's type: the client's state may belong to a later request.
void ParseMeetingList(CRvXMLCtrl& client, const CXML& xml, const std::wstring&, CXMLParam& record) {
  KX_SCOPE("CRvXMLCtrl::GetMeets");
  const bool bAllowUnlisted = AllowsUnlisted(xml);
  const bool bTwoQuery = record.GetType() == kTwoQueryListType || record.GetType() == kMeetingsByEmailType;
  const std::vector<IXMLDOMNodePtr> bodies = ListNodes(xml.GetElementsByTagName(L"serv:bodyContent"));
  for (size_t i = 0; i < bodies.size(); ++i) {
    for (const IXMLDOMNodePtr& pSession : ElementChildren(bodies[i].Get())) {
      if (NodeName(pSession.Get()) != L"ep:session") continue;
      std::unique_ptr<MeetingInfo> pMeeting(new (std::nothrow) MeetingInfo);
      if (!pMeeting) continue;
      pMeeting->m_nQueryMask = 1;
      pMeeting->m_bFromHostQuery = bTwoQuery && i + 1 == bodies.size() ? TRUE : FALSE;
      for (const IXMLDOMNodePtr& pField : ElementChildren(pSession.Get()))
        ReadSessionField(*pMeeting, pField.Get());
      ParseDateTime(pMeeting->m_strStartTime, pMeeting->m_stStart);
      AddMeeting(client.m_arrMeets, std::move(pMeeting), bAllowUnlisted);
    }
  }
}

// Type 34: the one session of the reply.
void ParseSingleMeeting(CRvXMLCtrl& client, const CXML& xml, const std::wstring&, CXMLParam&) {
  std::unique_ptr<MeetingInfo> pMeeting(new (std::nothrow) MeetingInfo);
  if (!pMeeting) return;
  MeetingInfo& meeting = *pMeeting;
  std::wstring text;
  const auto child = [&xml, &text](const wchar_t* pszParent, const wchar_t* pszChild) {
    return ReadChildText(xml, pszParent, pszChild, text);
  };
  constexpr wchar_t kBody[] = L"serv:bodyContent";
  if (child(kBody, L"ep:status")) meeting.m_nStatus = text == kInProgress ? 2 : 1;
  if (child(kBody, L"ep:sessionkey")) meeting.m_strSessionKey = text;
  if (child(kBody, L"ep:isAllowJBH")) meeting.m_bAllowJBH = text == L"true";
  if (child(L"ep:schedule", L"ep:openTimeInSec")) meeting.m_nOpenTime = Decimal(text) / 60;
  if (child(L"ep:metaData", L"ep:confName")) meeting.m_strConfName = text;
  if (child(L"ep:metaData", L"ep:sessionType")) meeting.m_nSessionType = Decimal(text);
  if (child(L"ep:metaData", L"ep:isRecurring")) meeting.m_bRecurring = text == L"true";
  if (child(L"ep:metaData", L"ep:serviceType")) {
    if (const std::optional<int> service = ServiceNumber(text)) meeting.m_nServiceType = *service;
  }
  if (child(L"ep:accessControl", L"ep:listStatus")) meeting.m_nListStatus = text == L"PUBLIC" ? 1 : 2;
  if (child(L"ep:accessControl", L"ep:passwordReq")) meeting.m_bPasswordReq = text == L"true";
  if (child(L"ep:host", L"ep:firstName")) meeting.m_strHostName = text;
  meeting.m_strHostName += L" ";
  if (child(L"ep:host", L"ep:lastName")) meeting.m_strHostName += text;
  if (child(L"ep:host", L"ep:email")) meeting.m_strHostEmail = text;
  if (child(L"ep:schedule", L"ep:startDate")) meeting.m_strStartTime = text;
  if (child(L"ep:schedule", L"ep:duration")) meeting.m_nDuration = Decimal(text);
  if (child(L"ep:schedule", L"ep:timeZone")) meeting.m_strTimeZone = text;
  if (child(L"ep:schedule", L"ep:timeZoneID")) meeting.m_nTimeZoneId = Decimal(text);
  if (child(kBody, L"ep:audioStatus")) meeting.m_bAudioInProgress = text == kInProgress;
  if (child(kBody, L"ep:isAudioOnly")) meeting.m_bAudioOnly = text == L"true";
  AddMeeting(client.m_arrMeets, std::move(pMeeting), AllowsUnlisted(xml));
}

// The status and password rule of the lookups by key: false when the reply has no password flag.
bool ReadLookupState(const CXML& xml, const wchar_t* pszPrefix, const char* pszTrace, CXMLParam& record) {
  const std::wstring strPrefix(pszPrefix);
  std::wstring strPassword;
  const bool bFound = ReadText(xml, (strPrefix + L"passwordReq").c_str(), strPassword);
  KX_TRACE_INFO(pszTrace, KX_NAMED("szParam", strPassword), KX_NAMED("bResult", bFound));
  if (!bFound) return false;
  std::wstring text;
  if (ReadText(xml, (strPrefix + L"status").c_str(), text)) record.m_nState = text == kInProgress ? 2 : 1;
  record.m_bPasswordRequired = strPassword == L"true";
  if (ReadText(xml, (strPrefix + L"serviceType").c_str(), text))
    record.m_nServiceType = ServiceNumber(text).value_or(0);
  return true;
}

// Types 19 and 30: one meeting by key, and whether the user who asked hosts it.
void ParseMeetingByKey(CRvXMLCtrl&, const CXML& xml, const std::wstring&, CXMLParam& record) {
  std::wstring text;
  const bool bAltHost = ReadText(xml, L"ep:isAlternateHost", text) && text == L"true";
  const bool bCreator = ReadText(xml, L"ep:isCreator", text) && text == L"true";
  const bool bHostId = ReadChildText(xml, L"ep:host", L"ep:tavroId", text) && text == record.m_strSentUserId;
  record.m_bIsHost = bAltHost || bCreator || bHostId;
  if (!ReadLookupState(xml, L"ep:", "KX_MEET_GETBYKEY", record)) return;
  ReadText(xml, L"ep:email", record.m_strEmail);
  record.m_strRequestUrl = record.m_strSentHost;
}

// A link that a reply names is opened only when it is a web page.
bool IsWebLink(const std::wstring& link) {
  return ::_wcsnicmp(link.c_str(), L"https://", 8) == 0 || ::_wcsnicmp(link.c_str(), L"http://", 7) == 0;
}

// Type 37: the meeting's join page in the browser.
void ParseJoinLink(CRvXMLCtrl&, const CXML& xml, const std::wstring&, CXMLParam&) {
  KX_SCOPE("CRvXMLCtrl::ParseJoinUrlFromResponse");
  std::wstring strLink;
  xml.SelectNodeValue(L"serv:message/serv:body/serv:bodyContent/ep:meetingLink", strLink);
  KX_TRACE_INFO("CRvXMLCtrl::ParseJoinUrlFromResponse", KX_NAMED("strLink.c_str()", strLink));
  if (strLink.empty()) return;
  if (!IsWebLink(strLink)) {
    KX_TRACE_WARNING("CRvXMLCtrl::ParseJoinUrlFromResponse: not a web link, not opened");
    return;
  }
  OpenUrlInDefaultBrowser(strLink);
}

// Type 38: the lookup service's session aggregate.
void ParseSessionAggregate(CRvXMLCtrl&, const CXML& xml, const std::wstring&, CXMLParam& record) {
  if (!ReadLookupState(xml, L"sess:", "KX_GET_SESSIONINFO_FMLKS", record)) return;
  ReadText(xml, L"sess:siteName", record.m_strSize);
  ReadText(xml, L"sess:serverName", record.m_strRequestUrl);
}

constexpr CParserRow kMeetingParsers[] = {
    {0, ParseMeetingList},   {14, ParseMeetingList},      {19, ParseMeetingByKey},  {20, ParseMeetingList},
    {30, ParseMeetingByKey}, {33, ParseMeetingList},      {34, ParseSingleMeeting}, {35, ParseMeetingList},
    {37, ParseJoinLink},     {38, ParseSessionAggregate},
};

}  // namespace

std::span<const CParserRow> MeetingParsers() { return kMeetingParsers; }

}  // namespace kx::siteapi
