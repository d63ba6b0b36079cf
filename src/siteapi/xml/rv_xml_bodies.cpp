// The envelope bodies of the XML-interface request types that the client sends.
#include "siteapi/xml/rv_xml_bodies.h"

#include <windows.h>

#include "foundation/xml/compact_xml.h"
#include "siteapi/xml/envelope_templates.h"

namespace kx::siteapi {

namespace {

// The user a request is about: the record's own, else the client's.
const std::wstring& RequestUser(const CXMLParam& record, const std::wstring& strOwnUserId) {
  return record.m_strNames.empty() ? strOwnUserId : record.m_strNames;
}

bool UserQueryBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  const std::wstring& strUser = RequestUser(record, context.strUserId);
  xml.RemoveNodes(L"order");
  xml.RemoveNodes(L"listControl");
  xml.RemoveNodes(L"meetingKey");
  xml.SetNodeValue(L"tavroID", strUser.c_str());
  if (!context.strSessionTicket.empty()) {
    xml.RemoveNodes(L"password");
    xml.RemoveNodes(L"sessionTicket");
    xml.CreateNode(L"securityContext", L"sessionTicket", context.strSessionTicket.c_str());
  }
  xml.CreateNode(L"bodyContent", L"tavroId", L"");
  xml.SetNodeValue(L"tavroId", strUser.c_str());
  return xml.SetAttribute(L"bodyContent", L"xsi:type", kGetUserOperation) != FALSE;
}

bool SessionLookupBody(CXML& xml, const CXMLParam& record) {
  xml.CreateNode(L"bodyContent", L"sessionKey", record.m_strMeetingKey.c_str());
  return xml.SetAttribute(L"bodyContent", L"xsi:type", kGetSessionInfoAggOperation) != FALSE;
}

}  // namespace

bool ApplyTypeBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  switch (record.GetType()) {
    case kUserQueryType:
      return UserQueryBody(xml, record, context);
    case kSessionLookupType:
      return SessionLookupBody(xml, record);
    default:
      return false;
  }
}

}  // namespace kx::siteapi
