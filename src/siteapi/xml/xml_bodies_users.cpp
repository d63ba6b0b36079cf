// The envelope bodies of the user, site and settings requests of the XML interface.
#include <windows.h>

#include <algorithm>
#include <string>

#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "siteapi/xml/envelope_templates.h"
#include "siteapi/xml/rv_xml_bodies.h"
#include "siteapi/xml/xml_body_steps.h"
#include "siteapi/xml/xml_catalog.h"

namespace kx::siteapi {

namespace {

constexpr wchar_t kAttendeeOperation[] = L"java:com.tavro.service.binding.attendee.CreateMeetingAttendee";
constexpr wchar_t kSetUserOperation[] = L"java:com.tavro.service.binding.user.SetUser";
constexpr wchar_t kSnapletOperation[] = L"java:com.tavro.service.binding.ep.GetSnapletSettings";
constexpr wchar_t kUserCardOperation[] = L"java:com.tavro.service.binding.user.GetUserCard";

// Type 10: the user by id.
bool UserQueryBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  const std::wstring& strUser = RequestUser(record, context.strUserId);
  RemoveListNodes(xml);
  xml.SetNodeValue(L"tavroID", strUser.c_str());
  TicketInPlaceOfPassword(xml, context.strSessionTicket);
  xml.CreateNode(L"bodyContent", L"tavroId", L"");
  xml.SetNodeValue(L"tavroId", strUser.c_str());
  return SetOperation(xml, kGetUserOperation);
}

// Type 6: the first address in the body itself, every further one in an "attendees" element.
bool AttendeeBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext&) {
  RemoveListNodes(xml);
  const IXMLDOMNodePtr pContent = FirstBodyContent(xml);
  bool bFirst = true;
  for (size_t nStart = 0; !record.m_strEmail.empty() && nStart <= record.m_strEmail.size();) {
    const size_t nEnd = std::min(record.m_strEmail.find(L';', nStart), record.m_strEmail.size());
    const std::wstring strAddress = record.m_strEmail.substr(nStart, nEnd - nStart);
    nStart = nEnd + 1;
    if (strAddress.empty()) continue;
    const IXMLDOMNodePtr pHolder = bFirst ? pContent : Append(xml, pContent, L"attendees");
    bFirst = false;
    Append(xml, pHolder, L"meetingKey", record.m_strMeetingKey.c_str());
    Append(xml, Append(xml, pHolder, L"person"), L"email", strAddress.c_str());
  }
  return SetOperation(xml, kAttendeeOperation);
}

// Type 8: the site.
bool SiteBody(CXML& xml, const CXMLParam&, const CEnvelopeContext&) {
  RemoveListNodes(xml);
  return SetOperation(xml, kSiteOperation);
}

// Type 11: the own user's changed fields, those that are set.
bool SetUserBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  RemoveListNodes(xml);
  const IXMLDOMNodePtr pContent = FirstBodyContent(xml);
  const auto appendSet = [&xml](const IXMLDOMNodePtr& parent, const wchar_t* pszName,
                                const std::wstring& value) {
    if (!value.empty()) Append(xml, parent, pszName, value.c_str());
  };
  appendSet(pContent, L"firstName", record.m_strFirstName);
  appendSet(pContent, L"lastName", record.m_strLastName);
  appendSet(pContent, L"email", record.m_strEmail);
  appendSet(pContent, L"password", record.m_strPassword);
  if (!record.m_strPhone.empty() || !record.m_strMobilePhone.empty() || !record.m_strPager.empty()) {
    const IXMLDOMNodePtr pPhones = Append(xml, pContent, L"phones");
    appendSet(pPhones, L"phone", record.m_strPhone);
    appendSet(pPhones, L"mobilePhone", record.m_strMobilePhone);
    appendSet(pPhones, L"pager", record.m_strPager);
  }
  Append(xml, pContent, L"tavroId", RequestUser(record, context.strUserId).c_str());
  return SetOperation(xml, kSetUserOperation);
}

// Types 15 and 22: the snaplet settings of a host.
bool SnapletBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext&) {
  RemoveListNodes(xml);
  if (!record.m_strNames.empty()) xml.CreateNode(L"bodyContent", L"hostTavroID", record.m_strNames.c_str());
  return SetOperation(xml, kSnapletOperation);
}

// Type 23: the three-query template about the request's user.
bool AudioMeetingBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  xml.SetNodeValue(L"tavroId", RequestUser(record, context.strUserId).c_str());
  return true;
}

// Types 26 and 31: their templates about the request's user.
bool UserTemplateBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  const std::wstring& strUser = RequestUser(record, context.strUserId);
  xml.SetNodeValue(L"tavroID", strUser.c_str());
  TicketInPlaceOfPassword(xml, context.strSessionTicket);
  xml.SetNodeValue(L"tavroId", strUser.c_str());
  return true;
}

// Type 28: the user, then the user's card in a picture size.
bool GuestUserBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  RemoveListNodes(xml);
  TicketInPlaceOfPassword(xml, context.strSessionTicket);
  xml.CreateNode(L"bodyContent", L"tavroId", L"");
  xml.SetNodeValue(L"tavroId", RequestUser(record, context.strUserId).c_str());
  SetOperation(xml, kGetUserOperation);
  IXMLDOMNodeListPtr pBodies = xml.GetElementsByTagName(L"body");
  if (!pBodies) {
    KX_TRACE_ERROR("CRvXMLCtrl::_PackRequest KX_GET_PHOTOURL xml.GetElementsByTagName(body)) error");
    return true;
  }
  IXMLDOMNodePtr pBody;
  if (FAILED(pBodies->get_item(0, pBody.GetAddressOf())) || !pBody) {
    KX_TRACE_ERROR("CRvXMLCtrl::_PackRequest KX_GET_PHOTOURL pNodeListBody->Getitem(0) error");
    return true;
  }
  const IXMLDOMNodePtr pCard = xml.CreateNode(pBody, L"bodyContent", nullptr);
  if (!pCard) {
    KX_TRACE_ERROR("CRvXMLCtrl::_PackRequest KX_GET_PHOTOURL xml.CreateNode(pNodeBody,_T(bodyContent) error");
    return true;
  }
  Append(xml, pCard, L"tavroId", record.m_strNames.c_str());
  Append(xml, pCard, L"size", record.m_strSize.c_str());
  xml.SetAttribute(pCard, L"xsi:type", kUserCardOperation);
  return true;
}

constexpr CBodyRow kUserBodies[] = {
    {6, AttendeeBody},   {8, SiteBody},          {kUserQueryType, UserQueryBody}, {11, SetUserBody},
    {15, SnapletBody},   {22, SnapletBody},      {23, AudioMeetingBody},          {26, UserTemplateBody},
    {28, GuestUserBody}, {31, UserTemplateBody},
};

}  // namespace

std::span<const CBodyRow> UserBodies() { return kUserBodies; }

}  // namespace kx::siteapi
