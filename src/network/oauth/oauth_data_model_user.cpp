// The per-user values of the suite that the token manager reads through the data model.
#include <wrl/client.h>

#include "foundation/system/registry.h"
#include "foundation/trace/trace.h"
#include "network/credentials/encrypt_login_util.h"
#include "network/credentials/login_values.h"
#include "network/credentials/sibling_module.h"
#include "network/credentials/sso_ticket_store.h"
#include "network/oauth/oauth_data_model.h"
#include "network/oauth/signed_in_site.h"
#include "network/oauth/xml_root.h"
#include "platform/com_init.h"

namespace {

using kx::network::kLogonKey;
using kx::network::kPluginsKey;

constexpr int kPasswordSignIn = 0;
constexpr int kSingleSignOn = 1;
constexpr int kSignInKindUnknown = -1;

CStringEx PluginText(const wchar_t* lpszName) {
  CStringEx strValue;
  kx::network::ReadLoginText(kPluginsKey, lpszName, strValue);
  return strValue;
}

int SignInKind() {
  DWORD dwFlag = 0;
  if (!GetRegDWORD(kx::network::LoginValuesRoot(), kPluginsKey, L"TvoSSOFlag", &dwFlag))
    return kSignInKindUnknown;
  return static_cast<int>(dwFlag);
}

// The session ticket of the cached ticket XML, when that ticket was captured from the server.
CStringEx CachedTicketFor(const CStringEx& strServer) {
  CStringEx strTicketXml;
  if (!getSSOTicket(strTicketXml)) return {};
  const kx::platform::CComInit com;
  Microsoft::WRL::ComPtr<IUnknown> root;
  if (!kx::oauth::LoadXmlRoot(strTicketXml, root)) return {};
  const CStringEx strDns = kx::oauth::XmlText(root.Get(), L"dns");
  if (strServer.GetLength() == 0 || strDns.CompareNoCase(strServer) != 0) {
    KX_TRACE_DETAIL("COAuthDataModel::GetSKToken: the cached ticket belongs to another server",
                    KX_NAMED("(LPCTSTR)strDns", strDns.GetString()),
                    KX_NAMED("(LPCTSTR)strServer", strServer.GetString()));
    return {};
  }
  return kx::oauth::XmlText(root.Get(), L"ticket");
}

bool StartsWithLeadByte(const CStringEx& strName) {
  return strName.GetLength() > 0 && ::IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(strName.GetAt(0) & 0xFF));
}

}  // namespace

bool COAuthDataModel::IsPasswordLogin() { return SignInKind() == kPasswordSignIn; }

CStringEx COAuthDataModel::GetSKToken() {
  if (SignInKind() != kSingleSignOn) return EncryptLoginUtil::GetSessionTicket();
  return CachedTicketFor(kx::oauth::SiteIdOf(GetSiteName()).m_strServer);
}

CStringEx COAuthDataModel::GetPassword() { return EncryptLoginUtil::GetPassword(); }

void COAuthDataModel::ClearRegistryPassword() {
  KX_SCOPE("COAuthDataModel::ClearRegistryPassword");
  EncryptLoginUtil::ClearPasswordRegistry();
}

void COAuthDataModel::DoActionAfterMigration() {
  KX_SCOPE("COAuthDataModel::DoActionAfterMigration");
  EncryptLoginUtil::ClearSessionTicketRegistry();
  for (const wchar_t* lpszName : {L"XMLTICKETCRYPTV2", L"XMLTICKETCRYPT", L"TICKETCOUNT", L"SaveTime"}) {
    kx::network::RemoveLoginValue(kLogonKey, lpszName);
  }
}

CStringEx COAuthDataModel::GetZJAccessToken() {
  const CStringEx strProtected = PluginText(L"ZJACTOKEN");
  CStringEx strToken;
  if (strProtected.GetLength() == 0 || DecryptStringFuc(strProtected, strToken) != S_OK) return {};
  return strToken;
}

CStringEx COAuthDataModel::GetSiteName() { return PluginText(L"SiteName"); }

CStringEx COAuthDataModel::GetUserName() { return PluginText(L"UserName"); }

CStringEx COAuthDataModel::GetUserEmail() { return PluginText(L"UserEmail"); }

CStringEx COAuthDataModel::GetDisplayName() {
  const CStringEx strFirstName = PluginText(L"FirstName");
  const CStringEx strLastName = PluginText(L"LastName");
  // Names in a double-byte script are written family name first, without a space.
  CStringEx strDisplayName;
  if (StartsWithLeadByte(strFirstName) || StartsWithLeadByte(strLastName)) {
    strDisplayName = strLastName;
    strDisplayName += strFirstName;
  } else {
    strDisplayName = strFirstName;
    strDisplayName += L" ";
    strDisplayName += strLastName;
  }
  return strDisplayName;
}
