// The envelope bodies of the meeting-list and meeting-lookup requests of the XML interface.
#include <windows.h>

#include <string>

#include "foundation/xml/compact_xml.h"
#include "siteapi/xml/envelope_templates.h"
#include "siteapi/xml/rv_xml_bodies.h"
#include "siteapi/xml/xml_body_steps.h"
#include "siteapi/xml/xml_catalog.h"

namespace kx::siteapi {

namespace {

constexpr wchar_t kSessionInfoOperation[] = L"java:com.tavro.service.binding.ep.GetSessionInfo";
constexpr wchar_t kInProgress[] = L"INPROGRESS";
constexpr wchar_t kNotInProgress[] = L"NOT_INPROGRESS";

// Type 0: the own meetings in the record's dates; the order of the template stays.
bool MeetingListBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  xml.RemoveNodes(L"meetingKey");
  xml.RemoveNodes(L"listControl");
  const IXMLDOMNodePtr pContent = FirstBodyContent(xml);
  AppendServiceTypes(xml, pContent, {kGatherHall, kLearnHall, kTradeHall});
  AppendDateScope(xml, pContent, record, false);
  Append(xml, pContent, L"recurrence", L"true");
  Append(xml, pContent, L"hostTavroID", context.strUserId.c_str());
  if (context.bUtf8Reply) Append(xml, pContent, L"returnAssistFields", L"true");
  Append(xml, pContent, L"inclAudioOnly", L"1");
  return SetOperation(xml, kListSessionsOperation);
}

// Type 14: the sessions of a host, in progress or not, and the site in a second, empty body.
bool HostSessionsBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext&) {
  xml.RemoveNodes(L"meetingKey");
  xml.RemoveNodes(L"listControl");
  const IXMLDOMNodePtr pContent = FirstBodyContent(xml);
  AppendServiceTypes(xml, pContent, {kGatherHall, kLearnHall, kHelpHall, kTradeHall});
  if (!record.m_strHostId.empty()) Append(xml, pContent, L"hostTavroID", record.m_strHostId.c_str());
  if (!record.m_strEmail.empty()) Append(xml, pContent, L"hostEmail", record.m_strEmail.c_str());
  Append(xml, pContent, L"status", record.m_nState == 2 ? kInProgress : kNotInProgress);
  Append(xml, pContent, L"inclAudioOnly", L"1");
  if (!SetOperation(xml, kListSessionsOperation)) return false;
  std::wstring strText;
  if (!xml.GetXML(strText)) return false;
  constexpr wchar_t kEnd[] = L"</bodyContent>";
  const size_t nEnd = strText.find(kEnd);
  if (nEnd == std::wstring::npos) return false;
  strText.insert(nEnd + std::char_traits<wchar_t>::length(kEnd),
                 std::wstring(L"<bodyContent xsi:type=\"") + kSiteOperation + L"\"/>");
  return xml.LoadXML(strText.c_str());
}

// Types 19, 30, 34 and 37: one session by its key.
bool SessionInfoBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext&) {
  RemoveListNodes(xml);
  xml.CreateNode(L"bodyContent", L"sessionKey", record.m_strMeetingKey.c_str());
  return SetOperation(xml, kSessionInfoOperation);
}

// Type 20: the meetings the user is invited to, and those the user hosts in progress.
bool MeetingSummaryBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  RemoveListNodes(xml);
  const IXMLDOMNodePtr pFirst = FirstBodyContent(xml);
  AppendServiceTypes(xml, pFirst, {kGatherHall, kLearnHall, kHelpHall, kTradeHall});
  Append(xml, pFirst, L"recurrence", L"true");
  AppendDateScope(xml, pFirst, record, false);
  Append(xml, pFirst, L"invited", L"true");
  if (record.m_nState == 0) Append(xml, pFirst, L"status", kNotInProgress);
  if (record.m_nState == 1) Append(xml, pFirst, L"status", kInProgress);
  Append(xml, pFirst, L"inclAudioOnly", L"1");
  if (!SetOperation(xml, kListSessionsOperation)) return false;

  const IXMLDOMNodePtr pSecond = Append(xml, BodyNode(xml), L"bodyContent");
  AppendServiceTypes(xml, pSecond, {kGatherHall, kLearnHall, kHelpHall, kTradeHall});
  AppendDateScope(xml, pSecond, record, false);
  Append(xml, pSecond, L"status", kInProgress);
  Append(xml, pSecond, L"hostTavroID", context.strUserId.c_str());
  Append(xml, pSecond, L"inclAudioOnly", L"1");
  if (pSecond) xml.SetAttribute(pSecond, L"xsi:type", kListSessionsOperation);
  return true;
}

// The two queries of types 33 and 35: the meetings the user is invited to, then those of the host
// that the last body names (the own user id, or the e-mail address of type 35).
bool TwoQueryListBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context,
                      std::initializer_list<const wchar_t*> services, const wchar_t* pszHostTag,
                      const std::wstring& strHost) {
  RemoveListNodes(xml);
  const IXMLDOMNodePtr pFirst = FirstBodyContent(xml);
  Append(xml, Append(xml, pFirst, L"listControl"), L"maximumNum", L"500");
  AppendServiceTypes(xml, pFirst, services);
  Append(xml, pFirst, L"recurrence", L"true");
  Append(xml, pFirst, L"returnLHSingleRecurrence", L"true");
  AppendDateScope(xml, pFirst, record, true);
  Append(xml, pFirst, L"invited", L"true");
  Append(xml, pFirst, L"inclAudioOnly", L"true");
  if (!SetOperation(xml, kListSessionsOperation)) return false;

  const IXMLDOMNodePtr pSecond = Append(xml, BodyNode(xml), L"bodyContent");
  Append(xml, Append(xml, pSecond, L"listControl"), L"maximumNum", L"500");
  AppendServiceTypes(xml, pSecond, services);
  Append(xml, pSecond, L"recurrence", L"true");
  Append(xml, pSecond, L"returnLHSingleRecurrence", L"true");
  Append(xml, pSecond, L"invited", L"false");
  AppendDateScope(xml, pSecond, record, true);
  Append(xml, pSecond, pszHostTag, strHost.c_str());
  Append(xml, pSecond, L"inclAudioOnly", L"true");
  if (pSecond) xml.SetAttribute(pSecond, L"xsi:type", kListSessionsOperation);
  return true;
}

// Type 33.
bool MeetingListTwoQueriesBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  return TwoQueryListBody(xml, record, context, {kGatherHall, kLearnHall, kStageHall}, L"hostTavroID",
                          context.strUserId);
}

// Type 35.
bool MeetingsByEmailBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  return TwoQueryListBody(xml, record, context, {kGatherHall, kLearnHall}, L"hostEmail", record.m_strEmail);
}

// Type 38: the lookup service's session aggregate; no security context.
bool SessionLookupBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext&) {
  xml.CreateNode(L"bodyContent", L"sessionKey", record.m_strMeetingKey.c_str());
  return SetOperation(xml, kGetSessionInfoAggOperation);
}

constexpr CBodyRow kMeetingBodies[] = {
    {0, MeetingListBody},  {14, HostSessionsBody},
    {19, SessionInfoBody}, {20, MeetingSummaryBody},
    {30, SessionInfoBody}, {33, MeetingListTwoQueriesBody},
    {34, SessionInfoBody}, {35, MeetingsByEmailBody},
    {37, SessionInfoBody}, {kSessionLookupType, SessionLookupBody},
};

}  // namespace

std::span<const CBodyRow> MeetingBodies() { return kMeetingBodies; }

}  // namespace kx::siteapi
