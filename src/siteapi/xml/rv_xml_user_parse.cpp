// The XML-interface client's reply parsers of the types it sends, on the request's worker thread.
#include <windows.h>

#include <string>

#include "foundation/xml/compact_xml.h"
#include "foundation/xml/leading_number.h"
#include "siteapi/xml/rv_xml_bodies.h"
#include "siteapi/xml/rv_xml_ctrl.h"
#include "siteapi/xml/xml_catalog.h"

namespace {

// The text of the only element of that tag; false, value untouched, when there is none.
bool ReadText(const CXML& xml, const wchar_t* tag, std::wstring& value) {
  std::wstring text;
  if (!xml.GetNodeValue(tag, text)) return false;
  value = std::move(text);
  return true;
}

// The element's text begins with "true", in any letter case; false when it is missing.
bool BeginsWithTrue(const CXML& xml, const wchar_t* tag) {
  std::wstring text;
  return xml.GetNodeValue(tag, text) && ::_wcsnicmp(text.c_str(), L"true", 4) == 0;
}

struct ActivationWord {
  const wchar_t* m_pszText;
  unsigned int m_nState;
};
constexpr ActivationWord kActivationWords[] = {
    {L"ACTIVATED", 1},
    {L"DEACTIVATED", 2},
    {L"REQUEST_TO_ACTIVATE", 3},
};

struct PrivilegeFlag {
  const wchar_t* m_pszTag;
  unsigned int m_nBit;
};
constexpr PrivilegeFlag kPrivilegeFlags[] = {
    {L"use:gatherHall", 1},
    {L"use:learnHall", 2},
    {L"use:stageHall", 4},
    {L"use:tradeHall", 8},
};

constexpr int kDefaultLanguageId = 1;

}  // namespace

void CRvXMLCtrl::ParseUser(const CXML& xml, CXMLParam& record) {
  ReadText(xml, L"use:timeZoneWithDST", record.m_strTimeZone);
  std::wstring strEmail;
  if (xml.SelectNodeValue(L"//serv:bodyContent/use:email", strEmail)) record.m_strEmail = strEmail;
  std::wstring strNumber;
  if (ReadText(xml, L"use:userId", strNumber))
    record.m_nUserId = kx::xml::ReadLeadingInt32(strNumber.c_str());
  ReadText(xml, L"use:firstName", record.m_strFirstName);
  ReadText(xml, L"use:lastName", record.m_strLastName);
  ReadText(xml, L"com:phone", record.m_strPhone);
  ReadText(xml, L"com:mobilePhone", record.m_strMobilePhone);
  ReadText(xml, L"use:pager", record.m_strPager);

  std::wstring strActive;
  if (ReadText(xml, L"use:active", strActive)) {
    record.m_nState = 0;
    for (const ActivationWord& word : kActivationWords) {
      if (strActive == word.m_pszText) record.m_nState = word.m_nState;
    }
  }
  record.m_bExpired = BeginsWithTrue(xml, L"use:expired") ? TRUE : FALSE;
  record.m_bHVNEnabled = BeginsWithTrue(xml, L"use:isEnableHVN") ? TRUE : FALSE;
  record.m_nServicePrivileges = 0;
  for (const PrivilegeFlag& flag : kPrivilegeFlags) {
    if (BeginsWithTrue(xml, flag.m_pszTag)) record.m_nServicePrivileges |= flag.m_nBit;
  }
  record.m_nLanguageId = ReadText(xml, L"use:languageID", strNumber)
                             ? kx::xml::ReadLeadingInt32(strNumber.c_str())
                             : kDefaultLanguageId;
}

void CRvXMLCtrl::ParseTypeReply(const CXML& xml, const std::wstring& strReply, CXMLParam& record, int nType) {
  // The site-type reply travels whole in the result message and has no parser.
  if (const kx::siteapi::CParserRow* pRow = kx::siteapi::FindParser(nType))
    pRow->pfnParse(*this, xml, strReply, record);
}
