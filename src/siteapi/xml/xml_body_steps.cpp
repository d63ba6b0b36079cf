#include "siteapi/xml/xml_body_steps.h"

#include <windows.h>

#include "foundation/xml/compact_xml.h"

namespace kx::siteapi {

namespace {

// The first element of that tag; null when there is none.
IXMLDOMNodePtr FirstOf(const CXML& xml, const wchar_t* pszTag) {
  IXMLDOMNodeListPtr pList = xml.GetElementsByTagName(pszTag);
  IXMLDOMNodePtr pNode;
  if (pList) pList->get_item(0, pNode.GetAddressOf());
  return pNode;
}

}  // namespace

const std::wstring& RequestUser(const CXMLParam& record, const std::wstring& strOwnUserId) {
  return record.m_strNames.empty() ? strOwnUserId : record.m_strNames;
}

void RemoveListNodes(CXML& xml) {
  xml.RemoveNodes(L"order");
  xml.RemoveNodes(L"listControl");
  xml.RemoveNodes(L"meetingKey");
}

bool SetOperation(CXML& xml, const wchar_t* pszOperation) {
  return xml.SetAttribute(L"bodyContent", L"xsi:type", pszOperation) != FALSE;
}

void TicketInPlaceOfPassword(CXML& xml, const std::wstring& strSessionTicket) {
  if (strSessionTicket.empty()) return;
  xml.RemoveNodes(L"password");
  xml.RemoveNodes(L"sessionTicket");
  xml.CreateNode(L"securityContext", L"sessionTicket", strSessionTicket.c_str());
}

IXMLDOMNodePtr BodyNode(const CXML& xml) {
  IXMLDOMNodeListPtr pList = xml.GetElementsByTagName(L"body");
  if (!pList) {
    ::OutputDebugStringW(L"xml.GetElementsByTagName(body)) error");
    return {};
  }
  IXMLDOMNodePtr pNode;
  if (FAILED(pList->get_item(0, pNode.GetAddressOf())) || !pNode) {
    ::OutputDebugStringW(L"pNodeListBody->Getitem(0) error");
    return {};
  }
  return pNode;
}

IXMLDOMNodePtr FirstBodyContent(const CXML& xml) {
  IXMLDOMNodePtr pNode = FirstOf(xml, L"bodyContent");
  if (!pNode) ::OutputDebugStringW(L"xml.GetElementsByTagName(bodyContent)) error");
  return pNode;
}

IXMLDOMNodePtr Append(CXML& xml, const IXMLDOMNodePtr& parent, const wchar_t* pszName,
                      const wchar_t* pszText) {
  IXMLDOMNodePtr pNode;
  if (parent) pNode = xml.CreateNode(parent, pszName, pszText);
  if (!pNode) {
    const std::wstring strName(pszName);
    const wchar_t* pszParent = strName == L"bodyContent" ? L"pNodeBody" : L"pNodeBodyContent";
    const std::wstring strLabel = strName == L"listControl" ? L"pNodelistControl" : strName;
    ::OutputDebugStringW(
        (std::wstring(L"xml.CreateNode(") + pszParent + L",_T(" + strLabel + L"),_T()) error").c_str());
  }
  return pNode;
}

void AppendServiceTypes(CXML& xml, const IXMLDOMNodePtr& parent,
                        std::initializer_list<const wchar_t*> services) {
  const IXMLDOMNodePtr pTypes = Append(xml, parent, L"serviceTypes");
  for (const wchar_t* pszService : services) Append(xml, pTypes, L"serviceType", pszService);
}

void AppendDateScope(CXML& xml, const IXMLDOMNodePtr& parent, const CXMLParam& record, bool bSpecifiedZone) {
  const IXMLDOMNodePtr pScope = Append(xml, parent, L"dateScope");
  Append(xml, pScope, L"timeZoneID", L"20");
  if (bSpecifiedZone) Append(xml, pScope, L"returnSpecifiedTimeZone", L"true");
  if (!record.m_strStartDate.empty()) Append(xml, pScope, L"startDateStart", record.m_strStartDate.c_str());
  if (!record.m_strEndDate.empty()) Append(xml, pScope, L"startDateEnd", record.m_strEndDate.c_str());
}

}  // namespace kx::siteapi
