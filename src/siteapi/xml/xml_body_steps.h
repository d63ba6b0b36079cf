// Steps that several XML-interface envelope bodies share. User-interface thread (the document's).
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "foundation/xml/dom_types.h"
#include "siteapi/request/xml_param.h"

class CXML;

namespace kx::siteapi {

// The user a request is about: the record's own, else the client's.
const std::wstring& RequestUser(const CXMLParam& record, const std::wstring& strOwnUserId);

// Removes every "order", "listControl" and "meetingKey" of the general template.
void RemoveListNodes(CXML& xml);
// Sets the only bodyContent's "xsi:type".
bool SetOperation(CXML& xml, const wchar_t* pszOperation);
// With a session ticket, the ticket again in place of the password.
void TicketInPlaceOfPassword(CXML& xml, const std::wstring& strSessionTicket);

// The only "body"; null (traced to the debugger output) when there is none.
IXMLDOMNodePtr BodyNode(const CXML& xml);
// The first "bodyContent"; null (traced) when there is none.
IXMLDOMNodePtr FirstBodyContent(const CXML& xml);
// Appends a child with that text (null for none) to parent; traces what failed under the name of
// its own element, and returns null then.
IXMLDOMNodePtr Append(CXML& xml, const IXMLDOMNodePtr& parent, const wchar_t* pszName,
                      const wchar_t* pszText = nullptr);
// "serviceTypes" with one "serviceType" per service word.
void AppendServiceTypes(CXML& xml, const IXMLDOMNodePtr& parent,
                        std::initializer_list<const wchar_t*> services);
// "dateScope" with "timeZoneID" 20, "returnSpecifiedTimeZone" "true" when asked, then the
// record's start dates when they are set.
void AppendDateScope(CXML& xml, const IXMLDOMNodePtr& parent, const CXMLParam& record, bool bSpecifiedZone);

inline constexpr wchar_t kListSessionsOperation[] = L"java:com.tavro.service.binding.ep.LstsummarySession";
inline constexpr wchar_t kSiteOperation[] = L"java:com.tavro.service.binding.site.GetSite";
inline constexpr wchar_t kGatherHall[] = L"GatherHall";
inline constexpr wchar_t kLearnHall[] = L"LearnHall";
inline constexpr wchar_t kHelpHall[] = L"HelpHall";
inline constexpr wchar_t kTradeHall[] = L"TradeHall";
inline constexpr wchar_t kStageHall[] = L"StageHall";

}  // namespace kx::siteapi
