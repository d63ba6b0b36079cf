#include "siteapi/xml/envelope_templates.h"

#include "kxsso/settings.h"

namespace kx::siteapi {

namespace {

constexpr wchar_t kXsiNamespace[] = L"http://www.w3.org/2001/XMLSchema-instance";
constexpr wchar_t kDeclarationUtf8[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr wchar_t kDeclaration[] = L"<?xml version=\"1.0\"?>";

// "http://<schema host>" followed by the path.
std::wstring SchemaUrl(const wchar_t* path) {
  return std::wstring(L"http://") + kx::settings::kSchemaHost + path;
}

std::wstring Declare(const wchar_t* prefix, const std::wstring& uri) {
  return std::wstring(L" xmlns:") + prefix + L"=\"" + uri + L"\"";
}

// The root of the envelopes that carry a user: "serv", then "xsi".
std::wstring ServiceRoot() {
  return L"<serv:message" + Declare(L"serv", SchemaUrl(L"/schemas/2002/06/service")) +
         Declare(L"xsi", kXsiNamespace) + L">";
}

constexpr wchar_t kUserHeader[] =
    L"<header><securityContext><tavroID></tavroID><password></password><partnerID>KX</partnerID>"
    L"<siteName></siteName></securityContext></header>";

std::wstring Body(const wchar_t* operation, const wchar_t* content) {
  return std::wstring(L"<bodyContent xsi:type=\"") + operation + L"\">" + content + L"</bodyContent>";
}

}  // namespace

const std::wstring& GeneralEnvelope() {
  static const std::wstring text =
      kDeclarationUtf8 + ServiceRoot() + kUserHeader + L"<body>" +
      Body(L" ",
           L"<listControl><startFrom>1</startFrom><maximumNum>1024</maximumNum>"
           L"<listMethod>OR</listMethod></listControl><order><orderBy>STARTTIME</"
           L"orderBy><orderAD>DESC</orderAD></order><meetingKey></meetingKey>") +
      L"</body></serv:message>";
  return text;
}

const std::wstring& ThreeQueryEnvelope() {
  static const std::wstring text = kDeclarationUtf8 + ServiceRoot() + kUserHeader + L"<body>" +
                                   Body(L"java:com.tavro.service.binding.site.GetSite", L"") +
                                   Body(kGetUserOperation, L"<tavroId></tavroId>") +
                                   Body(L"java:com.tavro.service.binding.meetingtype.GetMeetingType",
                                        L"<meetingTypeID>16</meetingTypeID>") +
                                   L"</body></serv:message>";
  return text;
}

const std::wstring& UserAndSettingsEnvelope() {
  static const std::wstring text = kDeclarationUtf8 + ServiceRoot() + kUserHeader + L"<body>" +
                                   Body(kGetUserOperation, L"<tavroId></tavroId>") +
                                   Body(L"java:com.tavro.service.binding.ep.GetSnapletSettings", L"") +
                                   Body(kGetLoginTicketOperation, L"") + L"</body></serv:message>";
  return text;
}

const std::wstring& SessionAggregateEnvelope() {
  static const std::wstring text =
      kDeclaration +
      (L"<serv:message" + Declare(L"xsi", kXsiNamespace) +
       Declare(L"serv", SchemaUrl(L"/schemas/2009/05/service")) +
       Declare(L"site", SchemaUrl(L"/schemas/2009/05/service/site")) + L"><header></header><body>") +
      Body(kGetSessionInfoAggOperation, L"") + L"</body></serv:message>";
  return text;
}

const std::wstring& SiteTypeEnvelope() {
  static const std::wstring text =
      kDeclaration +
      (L"<serv:message" + Declare(L"xsi", kXsiNamespace) +
       Declare(L"serv", SchemaUrl(L"/schemas/2002/06/service")) +
       L"><header><securityContext><siteName></siteName></securityContext></header><body>") +
      Body(kGetSiteTypeOperation, L"") + L"</body></serv:message>";
  return text;
}

}  // namespace kx::siteapi
