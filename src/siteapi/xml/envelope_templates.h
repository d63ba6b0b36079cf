// The XML-interface envelopes that the site clients start from, before the per-request steps fill
// them in. Each is a whole document text; every prefix it uses is declared on its root, and the
// service-schema namespaces are on the host that the build names. Any thread.
#pragma once

#include <string>

namespace kx::siteapi {

// "serv:message" with "header/securityContext" (tavroID, password, partnerID "KX", siteName) and one
// "body/bodyContent" holding a list control, an order and an empty meetingKey.
const std::wstring& GeneralEnvelope();
// The general header; three bodies: the site, the user (an empty tavroId) and meeting type 16.
const std::wstring& ThreeQueryEnvelope();
// The general header; three bodies: the user (an empty tavroId), the snaplet settings and a login
// ticket.
const std::wstring& UserAndSettingsEnvelope();
// The lookup service's envelope: an empty header and one body of the session-aggregate operation.
const std::wstring& SessionAggregateEnvelope();
// "serv:message" with "header/securityContext/siteName" and one empty "body/bodyContent" of the
// site-type operation.
const std::wstring& SiteTypeEnvelope();

// The client's identification in every envelope's security context.
inline constexpr wchar_t kClientInfo[] = L"BrelmTavroMeetings-Win/41.6.1";
// Operations, as the "xsi:type" of a bodyContent.
inline constexpr wchar_t kGetLoginTicketOperation[] = L"java:com.tavro.service.binding.user.GetLoginTicket";
inline constexpr wchar_t kGetSiteTypeOperation[] = L"java:com.tavro.service.binding.ep.GetSiteType";
inline constexpr wchar_t kGetUserOperation[] = L"java:com.tavro.service.binding.user.GetUser";
inline constexpr wchar_t kGetSessionInfoAggOperation[] =
    L"java:com.tavro.webapp.sxa.binding.session.GetSessionInfoAgg";
// The site's XML service, below the server: "https://<server>/" + this.
inline constexpr wchar_t kXmlServicePath[] = L"TVOService/XMLService";
// The lookup service's path on its host.
inline constexpr wchar_t kLookupServicePath[] = L"lks/LKSService";

}  // namespace kx::siteapi
