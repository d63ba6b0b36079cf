// The reply parsers of the user, site and settings requests of the XML interface.
#include <windows.h>

#include <iterator>
#include <string>

#include "foundation/system/registry.h"
#include "foundation/xml/compact_xml.h"
#include "siteapi/xml/rv_xml_bodies.h"
#include "siteapi/xml/rv_xml_ctrl.h"
#include "siteapi/xml/xml_catalog.h"
#include "siteapi/xml/xml_reply_reading.h"

namespace kx::siteapi {

namespace {

// ParseSite writes the site's page version under this key of the current user.
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";

// One row ties a child element of a site reply to the record field it fills. The field is a
// pointer to member, so one loop can serve every row on whatever record it is given.
struct CSiteFlag {
  const wchar_t* pszParent;
  const wchar_t* pszChild;
  BOOL CXMLParam::* pField;
};
// A reply with "TRUE" in ns1:sms under ns1:tools sets m_bSMS to 1, and "no" sets it to 0. The pair
// of names counts, not the child alone, so both names must match the reply.
constexpr CSiteFlag kSiteFlags[] = {
    {L"ns1:installOpts", L"ns1:autoUpdate", &CXMLParam::m_bAutoUpdate},
    {L"ns1:tools", L"ns1:userLockDown", &CXMLParam::m_bUserLockDown},
    {L"ns1:tools", L"ns1:sms", &CXMLParam::m_bSMS},
    {L"ns1:securityOptions", L"ns1:requireLoginBeforeSiteAccess", &CXMLParam::m_bRequireLogin},
    {L"ns1:integrations", L"ns1:farDesk", &CXMLParam::m_bFarDesk},
    {L"ns1:imSettings", L"ns1:attendeeInviteOther", &CXMLParam::m_bAttendeeInviteOther},
    {L"ns1:lockDownKX", L"ns1:lockDown", &CXMLParam::m_bLockDown},
};

// Entries 0 to 17 of CXMLParam::m_bIntegrations.
constexpr const wchar_t* kIntegrations[] = {
    L"ns1:outlook",
    L"ns1:lotusNotes",
    L"ns1:snaplet",
    L"ns1:showSysTrayIcon",
    L"ns1:office",
    L"ns1:excel",
    L"ns1:powerPoint",
    L"ns1:word",
    L"ns1:IE",
    L"ns1:firefox",
    L"ns1:explorerRightClick",
    L"ns1:instantMessenger",
    L"ns1:aolMessenger",
    L"ns1:googleTalk",
    L"ns1:lotusSametime",
    L"ns1:skype",
    L"ns1:windowsMessenger",
    L"ns1:yahooMessenger",
};
// The position in kIntegrations is the index into m_bIntegrations, so a new name needs a larger
// kIntegrationCount as well. This checks the count but not the order: swapping two names would
// compile and fill the wrong entries.
static_assert(std::size(kIntegrations) == CXMLParam::kIntegrationCount);

// Type 8: the site's settings.
void ParseSite(CRvXMLCtrl&, const CXML& xml, const std::wstring&, CXMLParam& record) {
  ReadChildText(xml, L"ns1:metaData", L"ns1:siteName", record.m_strSiteName);
  // The registry is written only when the reply carries a page version, so a reply without one
  // leaves the stored value as it was.
  if (ReadChildText(xml, L"ns1:metaData", L"ns1:pageVersion", record.m_strPageVersion)) {
    SetRegString(HKEY_CURRENT_USER, kPluginsKey, L"PageRelease", record.m_strPageVersion.c_str());
  }
  ReadChildText(xml, L"ns1:metaData", L"ns1:clientVersion", record.m_strClientVersion);
  for (const CSiteFlag& flag : kSiteFlags) {
    std::wstring text;
    // A missing element leaves the field at its earlier value. Only an element that was read can
    // turn the flag off.
    if (ReadChildText(xml, flag.pszParent, flag.pszChild, text)) record.*flag.pField = BeginsWithTrue(text);
  }
  ReadChildText(xml, L"ns1:lockDownKX", L"ns1:version", record.m_strLockDownVersion);

  IXMLDOMNodeListPtr pMeta = xml.GetElementsByTagName(L"ns1:metaData");
  // The brands are taken only when there is exactly one ns1:metaData element; with none or
  // several, m_strBrandName stays as it was.
  if (const std::vector<IXMLDOMNodePtr> meta = ListNodes(pMeta); meta.size() == 1) {
    std::wstring strBrands;
    bool bAny = false;
    for (const IXMLDOMNodePtr& pChild : ElementChildren(meta.front().Get())) {
      if (NodeName(pChild.Get()) != L"ns1:brandName") continue;
      // Each name gets its own semicolon, the last one too: brands A and B give "A;B;".
      strBrands += NodeText(pChild.Get()) + L";";
      bAny = true;
    }
    if (bAny) record.m_strBrandName = strBrands;
  }

  std::wstring strAudio;
  xml.SelectNodeValue(L"//ns1:siteInstance/ns1:telephonyConfig/ns1:tellPort/ns1:tpAudioConferencing",
                      strAudio);
  // The whole word must match, in any letter case. strAudio starts empty, so a query that writes
  // nothing into it ends in the else branch with 0.
  if (::_wcsicmp(strAudio.c_str(), L"Integration") == 0) {
    record.m_nAudioIntegration = 1;
    xml.SelectNodeValue(
        L"serv:message/serv:body/serv:bodyContent/ns1:siteInstance/ns1:tellPort/ns1:tpInternalMeetingLink",
        record.m_strInternalMeetingLink);
  } else {
    record.m_nAudioIntegration = 0;
  }

  const std::vector<IXMLDOMNodePtr> integrations = ListNodes(xml.GetElementsByTagName(L"ns1:integrations"));
  // This return skips whatever follows it, so the integrations must stay the last step of the
  // function.
  if (integrations.empty()) return;
  for (const IXMLDOMNodePtr& pChild : ElementChildren(integrations.front().Get())) {
    const std::wstring strName = NodeName(pChild.Get());
    for (size_t i = 0; i < std::size(kIntegrations); ++i) {
      // This test is stricter than BeginsWithTrue: "True" gives false here, though it would set a
      // flag of kSiteFlags. Entries whose element is absent keep their value, and for a repeated
      // element the last one counts.
      if (strName == kIntegrations[i]) record.m_bIntegrations[i] = NodeText(pChild.Get()) == L"true";
    }
  }
}

// The record's service type by the service word; any other word gives 0.
void ReadServiceType(const CXML& xml, CXMLParam& record) {
  std::wstring text;
  // "HelpHall" gives 3. Without the element the record keeps its earlier service type.
  if (ReadText(xml, L"ep:serviceType", text)) record.m_nServiceType = ServiceNumber(text).value_or(0);
}

// Adapts the client's ParseUser to the signature that the parser table needs.
void ParseUserReply(CRvXMLCtrl& client, const CXML& xml, const std::wstring&, CXMLParam& record) {
  client.ParseUser(xml, record);
}

// Type 15.
void ParseSnapletService(CRvXMLCtrl&, const CXML& xml, const std::wstring&, CXMLParam& record) {
  ReadServiceType(xml, record);
}

// Type 22: the service and whether the meeting needs a password or the host's approval.
void ParseSnapletSettings(CRvXMLCtrl&, const CXML& xml, const std::wstring&, CXMLParam& record) {
  // ReadText leaves its target alone when an element is missing, so without these clears the name
  // and password of an earlier reply would remain in the record.
  record.m_strConfName.clear();
  record.m_strSessionPassword.clear();
  std::wstring text;
  if (ReadText(xml, L"ep:serviceType", text)) {
    const std::optional<int> service = ServiceNumber(text);
    record.m_nServiceType = service.value_or(0);
    // An unknown word and HelpHall (3) both switch the two options off. The test for an empty
    // result must come first, because reading an empty optional is undefined.
    if (!service || *service == 3) record.m_nOption1 = record.m_nOption2 = 0;
  }
  // Options are only ever set to 0 in this function, so a nonzero value must already be in the
  // record when it is called.
  if (ReadText(xml, L"ep:joinApproval", text) && text == L"true") record.m_nOption2 = 0;
  ReadText(xml, L"ep:confName", record.m_strConfName);
  ReadText(xml, L"ep:sessionPassword", record.m_strSessionPassword);
}

// Type 23.
void ParseWholeAsBrand(CRvXMLCtrl&, const CXML&, const std::wstring& strReply, CXMLParam& record) {
  // The same field holds the joined brand names after ParseSite, so its meaning depends on the
  // request type.
  record.m_strBrandName = strReply;
}

// Type 26.
void ParseUserAndWhole(CRvXMLCtrl& client, const CXML& xml, const std::wstring& strReply, CXMLParam& record) {
  // The whole reply is stored after ParseUser has run, so it stands whatever that call does to the
  // field.
  client.ParseUser(xml, record);
  record.m_strBrandName = strReply;
}

// Type 28.
void ParseWholeAsRaw(CRvXMLCtrl&, const CXML&, const std::wstring& strReply, CXMLParam& record) {
  record.m_strRawReply = strReply;
}

// Type 31: the service, the login ticket, then the user.
void ParseUserAndTicket(CRvXMLCtrl& client, const CXML& xml, const std::wstring&, CXMLParam& record) {
  ReadServiceType(xml, record);
  // A reply without a ticket leaves the earlier ticket in the record.
  ReadText(xml, L"use:ticket", record.m_strLoginTicket);
  client.ParseUser(xml, record);
}

// Pairs each request type with its parser. All parsers share one signature and leave the
// parameters they don't need unnamed.
constexpr CParserRow kUserParsers[] = {
    {8, ParseSite},
    {kUserQueryType, ParseUserReply},
    {15, ParseSnapletService},
    {22, ParseSnapletSettings},
    {23, ParseWholeAsBrand},
    {26, ParseUserAndWhole},
    {28, ParseWholeAsRaw},
    {31, ParseUserAndTicket},
};

}  // namespace

// The span points at a constant table with static lifetime, so callers may keep it.
std::span<const CParserRow> UserParsers() { return kUserParsers; }

}  // namespace kx::siteapi
