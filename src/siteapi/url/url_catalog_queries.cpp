// The request catalogue's site queries: site name, remote-access list, meeting end, account and
// session-ticket queries, the login and feature queries, the version file, the invitation link
// and the warm-up. User-interface thread.
#include <windows.h>

#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "siteapi/url/query_value.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/url/url_catalog.h"

using namespace kx::siteapi;

namespace {

std::wstring Text(LPCWSTR lpsz) { return lpsz ? lpsz : L""; }

// The warm-up body for a site name and a language.
std::wstring WarmUpBody(const std::wstring& strSiteName, LPCWSTR languageId) {
  return L"siteurl=" + EscapeQueryValue(strSiteName) + L"&action=update&it=2&serviceType=1&languageId=" +
         EscapeQueryValue(Text(languageId));
}

}  // namespace

BOOL CRvURLCtrl::GetSiteName(LPCWSTR lpszSiteSvr) {
  KX_SCOPE(url_query::kSiteName.m_pszName, KX_NAMED("lpszSiteSvr", Text(lpszSiteSvr)));
  if (!lpszSiteSvr) return FALSE;
  CURLParam* pRecord = NewQueryRecord(url_query::kSiteName);
  if (!pRecord) return FALSE;
  pRecord->m_strSiteServer = lpszSiteSvr;
  return SendQuery(url_query::kSiteName, pRecord,
                   L"https://" + Text(lpszSiteSvr) + L"/dispatcher/getSiteName.php", {});
}

BOOL CRvURLCtrl::DisplayAllComputersByRX(std::wstring& ticket) {
  KX_SCOPE(url_query::kRemoteAccessList.m_pszName, KX_NAMED("ticket.length()", ticket.size()));
  const std::wstring strSk = ticket.empty() ? EscapeQueryValue(m_strSessionTicket) : Encoded(ticket);
  std::wstring strBody;
  if (m_bAltForm || !ticket.empty()) {
    strBody = L"AT=RL&QID=" + Encoded(m_strUserId) + L"&isUTF8=1&SK=" + strSk + L"&XML=1";
  } else if (m_bEncodePassword) {
    strBody = L"AT=RL&QID=" + Encoded(m_strUserId) + L"&PWPW=" + Encoded(m_strSessionTicket) +
              L"&PWflag=0&isUTF8=1&XML=1";
  } else {
    strBody = L"AT=RL&QID=" + Encoded(m_strUserId) + L"&QPW=&PWflag=0&isUTF8=1&XML=1";
  }
  ticket.clear();
  CURLParam* pRecord = NewQueryRecord(url_query::kRemoteAccessList);
  if (!pRecord) return FALSE;
  return SendQuery(url_query::kRemoteAccessList, pRecord, SitePage(L"r.php"), strBody);
}

BOOL CRvURLCtrl::EndMeeting(LPCWSTR lpszMeetingKey) {
  KX_SCOPE(url_query::kEndMeeting.m_pszName, KX_NAMED("lpszMeetingKey", Text(lpszMeetingKey)));
  CURLParam* pRecord = NewQueryRecord(url_query::kEndMeeting);
  if (!pRecord) return FALSE;
  const std::wstring strBody = L"AT=KM&MK=" + EscapeQueryValue(Text(lpszMeetingKey)) + L"&SK=" +
                               Encoded(m_strSessionTicket) + L"&QID=" + Encoded(m_strUserId) + L"&isUTF8=1";
  return SendQuery(url_query::kEndMeeting, pRecord, SitePage(L"w.php"), strBody);
}

BOOL CRvURLCtrl::GetJID() {
  KX_SCOPE(url_query::kJid.m_pszName);
  if (!IsSiteInfoValid()) return FALSE;
  CURLParam* pRecord = NewQueryRecord(url_query::kJid);
  if (!pRecord) return FALSE;
  const std::wstring strBody =
      L"AT=GetChirpaAccount&UN=" + Encoded(m_strUserId) + L"&PW=" + Encoded(m_strPassword) + L"&isUTF8=1";
  return SendQuery(url_query::kJid, pRecord, SitePage(L"ipphone.php"), strBody);
}

BOOL CRvURLCtrl::GetQLLogin(HWND hParent, LPCWSTR lpszSvrName, LPCWSTR lpszSiteName, LPCWSTR userId,
                            LPCWSTR clientVersion) {
  KX_SCOPE(url_query::kLogin.m_pszName, KX_VAR(hParent), KX_NAMED("lpszSvrName", Text(lpszSvrName)),
           KX_NAMED("lpszSiteName", Text(lpszSiteName)));
  const std::wstring strSite = L"https://" + Text(lpszSvrName) + L"/" + Text(lpszSiteName);
  m_strDefaultSiteUrl = strSite;
  m_strDefaultUserId = Text(userId);
  CURLParam* pRecord = NewQueryRecord(url_query::kLogin);
  if (!pRecord) return FALSE;
  const std::wstring strBody =
      L"AT=LI&VER=T21&NeedCheckPassword=1&AUAll=1&KX=1&WithMPS=1&TSP=1&isUTF8=1&SupportAES=1&Rnd=" +
      std::to_wstring(static_cast<int>(::GetTickCount())) + L"&QID=" + Encoded(Text(userId)) + L"&SK=" +
      Encoded(m_strSessionTicket) + L"&clientversion=" + EscapeQueryValue(Text(clientVersion));
  return SendQuery(url_query::kLogin, pRecord, strSite + L"/outlook.php", strBody, nullptr, hParent);
}

BOOL CRvURLCtrl::GetKXFeatureConfig(HWND hParent, LPCWSTR lpszSvrName, LPCWSTR lpszSiteName,
                                    LPCWSTR clientVersion, int nLanguage) {
  KX_SCOPE(url_query::kFeatureConfig.m_pszName, KX_VAR(hParent), KX_NAMED("lpszSvrName", Text(lpszSvrName)),
           KX_NAMED("lpszSiteName", Text(lpszSiteName)), KX_VAR(nLanguage));
  CURLParam* pRecord = NewQueryRecord(url_query::kFeatureConfig);
  if (!pRecord) return FALSE;
  const std::wstring strBody = L"AT=GC&TYPE=KX&LN=" + std::to_wstring(nLanguage) + L"&clientversion=" +
                               EscapeQueryValue(Text(clientVersion));
  return SendQuery(url_query::kFeatureConfig, pRecord,
                   L"https://" + Text(lpszSvrName) + L"/" + Text(lpszSiteName) + L"/featureconfig.php",
                   strBody, nullptr, hParent);
}

BOOL CRvURLCtrl::GetKXVersionFile(HWND hParent, LPCWSTR lpszVersionUrl) {
  KX_SCOPE(
      url_query::kVersionFile.m_pszName, KX_VAR(hParent),
      KX_NAMED("lpszVersionUrl", std::wstring(CEncodeApi::MaskLogText(CP_ACP, lpszVersionUrl).GetString())));
  if (!lpszVersionUrl) return FALSE;
  CURLParam* pRecord = NewQueryRecord(url_query::kVersionFile);
  if (!pRecord) return FALSE;
  return SendQuery(url_query::kVersionFile, pRecord, lpszVersionUrl, {}, nullptr, hParent);
}

BOOL CRvURLCtrl::GetSessionTicket(LPCWSTR userName, LPCWSTR password) {
  KX_SCOPE(url_query::kSessionTicket.m_pszName, KX_NAMED("userName", Text(userName)),
           KX_NAMED("password.length()", Text(password).size()));
  if (!IsSiteInfoValid()) return FALSE;
  const std::wstring strPassword = Encoded(Text(password));
  if (strPassword.empty()) return FALSE;
  CURLParam* pRecord = NewQueryRecord(url_query::kSessionTicket);
  if (!pRecord) return FALSE;
  const std::wstring strBody =
      L"AT=Login&UN=" + Encoded(Text(userName)) + L"&PWPW=" + strPassword + L"&isUTF8=1";
  return SendQuery(url_query::kSessionTicket, pRecord, SitePage(L"user.php"), strBody);
}

BOOL CRvURLCtrl::InviteBySMS(LPCWSTR lpszURL) {
  KX_SCOPE(url_query::kInviteBySms.m_pszName,
           KX_NAMED("lpszURL", std::wstring(CEncodeApi::MaskLogText(CP_ACP, lpszURL).GetString())));
  if (!lpszURL) return FALSE;
  CURLParam* pRecord = NewQueryRecord(url_query::kInviteBySms);
  if (!pRecord) return FALSE;
  return SendQuery(url_query::kInviteBySms, pRecord, lpszURL, {});
}

BOOL CRvURLCtrl::WarmUpAndDownload(LPCWSTR languageId) {
  KX_SCOPE(url_query::kWarmUp.m_pszName, KX_NAMED("languageId", Text(languageId)));
  CURLParam* pRecord = NewQueryRecord(url_query::kWarmUp);
  if (!pRecord) return FALSE;
  return SendQuery(url_query::kWarmUp, pRecord, L"https://" + m_strServer + L"/tvomjs/warmupanddownload?",
                   WarmUpBody(m_strSiteName, languageId));
}

BOOL CRvURLCtrl::WarmUpAndDownloadForSite(LPCWSTR siteUrl, LPCWSTR languageId) {
  KX_SCOPE(url_query::kWarmUpForSite.m_pszName, KX_NAMED("siteUrl", Text(siteUrl)),
           KX_NAMED("languageId", Text(languageId)));
  std::wstring strServer;
  std::wstring strSite;
  CEncodeApi::ParseSiteUrl(Text(siteUrl), strServer, strSite);
  if (strServer.empty()) return FALSE;
  CURLParam* pRecord = NewQueryRecord(url_query::kWarmUpForSite);
  if (!pRecord) return FALSE;
  return SendQuery(url_query::kWarmUpForSite, pRecord,
                   L"https://" + strServer + L"/tvomjs/warmupanddownload?", WarmUpBody(strSite, languageId));
}
