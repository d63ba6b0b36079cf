// The final page's fields become the ticket XML.
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "foundation/xml/leading_number.h"
#include "kxsso/kxsso.h"
#include "network/credentials/token_info.h"
#include "signin/login/sso_login_common.h"

namespace {

constexpr wchar_t kTicketTemplate[] =
    L"<SSO_KX>\t\t<ticket/>\t\t<timetolive/>\t\t<createtime/>\t\t<userid/>\t\t<username/>\t\t<roletype/>"
    L"\t\t<email/>\t\t<siteid/>\t\t<tp_support/>\t\t<siteurl/>\t\t<productversion/>\t\t<mytavrooption/>"
    L"\t\t<applications/>\t\t<languageid/>\t\t<timezoneid/>\t\t<userservicetype/>\t\t<accesstoken/>"
    L"\t\t<refreshtoken/>\t\t<oauthdata/>\t\t<sitefullurl/>\t</SSO_KX>";

constexpr const wchar_t* kTavroFields[] = {
    L"ticket",        L"timetolive",   L"createtime", L"userid",     L"roletype",
    L"email",         L"siteid",       L"tp_support", L"siteurl",    L"productversion",
    L"mytavrooption", L"applications", L"languageid", L"timezoneid", L"userservicetype"};
constexpr const wchar_t* kZJFields[] = {L"ticket",   L"timetolive",     L"createtime",  L"userid",
                                        L"username", L"roletype",       L"email",       L"siteid",
                                        L"siteurl",  L"productversion", L"applications"};

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                          nullptr);
  }
  return out;
}

}  // namespace

BOOL CSSOLoginCommon::CaptureTicket(int nType, const wchar_t* const* fields, size_t fieldCount, bool bSave,
                                    bool bSiteFullUrl) {
  CXML xml;
  if (!xml.LoadXML(kTicketTemplate)) {
    KX_TRACE_ERROR("CSSOLoginCommon: the ticket template did not load", KX_VAR(nType));
    m_bCloseLater = TRUE;
    Report(KXSSO_RESULT_NETWORK_ERROR, nullptr, nType);
    return TRUE;
  }
  std::wstring value;
  if (GetData(L"result", value) != S_OK) {
    KX_TRACE_ERROR("CSSOLoginCommon: the final page has no result field", KX_VAR(nType));
    m_bCloseLater = TRUE;
    Report(KXSSO_RESULT_NETWORK_ERROR, nullptr, nType);
    return TRUE;
  }
  if (kx::xml::ReadLeadingInt32(value.c_str()) != 1) {
    ShowSSOLoginWindow();
    KX_TRACE_ERROR("CSSOLoginCommon: the final page wants the user", KX_NAMED("result", value.c_str()));
    return FALSE;
  }

  std::wstring ticket;
  for (size_t i = 0; i < fieldCount; ++i) {
    const std::wstring name = fields[i];
    if (name == L"siteurl") {
      xml.SetNodeValue(L"siteurl", m_strSiteName);
      continue;
    }
    value.clear();
    if (GetData(name.c_str(), value) != S_OK) continue;
    xml.SetNodeValue(name.c_str(), value.c_str());
    if (name == L"ticket") ticket = value;
  }

  TokenInfo token;
  if (value.clear(), GetData(L"accessToken", value) == S_OK) {
    token.m_strAccessToken = Utf8(value);
    xml.SetNodeValue(L"accesstoken", value.c_str());
  }
  if (value.clear(), GetData(L"refreshToken", value) == S_OK) token.m_strRefreshToken = Utf8(value);
  if (value.clear(), GetData(L"scope", value) == S_OK) token.m_strScope = Utf8(value);
  if (value.clear(), GetData(L"expires_in", value) == S_OK)
    token.m_iTimeToLive = kx::xml::ReadLeadingInt32(value.c_str());
  if (value.clear(), GetData(L"username", value) == S_OK) {
    token.m_strUserName = Utf8(value);
    xml.SetNodeValue(L"username", value.c_str());
  }
  if (bSiteFullUrl && (value.clear(), GetData(L"sitefullurl", value) == S_OK)) {
    xml.SetNodeValue(L"sitefullurl", value.c_str());
  }
  if (!token.m_strAccessToken.empty()) {
    CStringEx oauthData;
    oauthData.SetUtf8(TokenInfoToJson(token).c_str());
    CEncodeApi::Base64EncodeUtf8(oauthData);
    xml.SetNodeValue(L"oauthdata", oauthData);
  }
  xml.CreateNode(L"SSO_KX", L"dns", m_strServer.GetString());

  std::wstring text;
  xml.GetXML(text);
  m_strTicketXML = text.c_str();
  m_dwTicketCount = ::GetTickCount();
  if (bSave && !ticket.empty()) SaveTicketXMLToReg();

  m_bCloseLater = TRUE;
  const CStringEx delivered(m_strTicketXML);  // a callback may replace the member
  Report(KXSSO_RESULT_SUCCESS, delivered, nType);
  return TRUE;
}

BOOL CSSOLoginCommon::OnTavroReturn() {
  KX_SCOPE("CSSOLoginCommon::OnTavroReturn");
  return CaptureTicket(kSSOTypeTicket, kTavroFields, std::size(kTavroFields), true, false);
}

BOOL CSSOLoginCommon::OnZJReturn() {
  KX_SCOPE("CSSOLoginCommon::OnZJReturn");
  return CaptureTicket(kSSOTypeIdentityService, kZJFields, std::size(kZJFields), true, false);
}

BOOL CSSOLoginCommon::OnThirdPartyLoginReturn() {
  KX_SCOPE("CSSOLoginCommon::OnThirdPartyLoginReturn");
  return CaptureTicket(kSSOTypeIdentityProvider, nullptr, 0, false, true);
}

void CSSOLoginCommon::OnIsSSOReturn() {
  KX_SCOPE("CSSOLoginCommon::OnIsSSOReturn");
  std::wstring value;
  const DWORD code = GetData(L"result", value) == S_OK
                         ? static_cast<DWORD>(kx::xml::ReadLeadingInt32(value.c_str()))
                         : KXSSO_RESULT_NETWORK_ERROR;
  Report(code, nullptr, kSSOTypeTicket);
}
