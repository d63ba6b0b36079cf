// The URL-interface client's browser step after a login-ticket reply, and the join that follows a
// join-ticket reply. User-interface thread.
#include <windows.h>

#include <memory>
#include <new>
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/system/install_info.h"
#include "foundation/system/registry.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/leading_number.h"
#include "network/browser/browser_launch.h"
#include "network/browser/url_helpers.h"
#include "siteapi/behavior/tavro_behavior.h"
#include "siteapi/url/query_value.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/url/url_types.h"

using namespace kx::siteapi;

namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr int kBrowserInfoPrefix = 101;

// Owner of a text that the URL helpers allocate with new[].
struct CDeleteText {
  void operator()(wchar_t* p) const { delete[] p; }
};
using COwnedText = std::unique_ptr<wchar_t[], CDeleteText>;

std::wstring Escaped(const std::wstring& text) {
  wchar_t* out = nullptr;
  const BOOL bEscaped = EscapeUrlSegment(&out, text.c_str());
  const COwnedText owned(out);
  return bEscaped && out ? std::wstring(out) : std::wstring();
}

std::string Utf8(const std::wstring& text) {
  const CWideToUtf8 utf8(text.c_str());
  return utf8 ? std::string(utf8) : std::string();
}

// The traced form of a URL that carries a ticket.
std::wstring Traced(const std::wstring& url) {
  return CEncodeApi::MaskLogText(CP_ACP, url.c_str()).GetString();
}

// The page to show after the login URL, escaped; without a login URL (no ticket) the page itself.
void AppendTarget(std::wstring& strUrl, bool bLogin, const std::wstring& strTarget) {
  if (!bLogin) {
    strUrl += strTarget;
    return;
  }
  CRvURLCtrl::AppendEscaped(strUrl, strTarget.c_str());
}

}  // namespace

void CRvURLCtrl::EncodeParam(std::wstring& strText) {
  wchar_t* out = nullptr;
  const BOOL bEncoded = UrlEncodeUtf8(&out, strText.c_str());
  const COwnedText owned(out);
  if (bEncoded && out) {
    strText = out;
    return;
  }
  AppendEscaped(strText, strText.c_str());
}

void CRvURLCtrl::AppendEscaped(std::wstring& strOut, LPCWSTR lpszText) {
  if (!lpszText) return;
  wchar_t* out = nullptr;
  const BOOL bEscaped = EscapeUrlSegment(&out, lpszText);
  const COwnedText owned(out);
  if (bEscaped && out) strOut += out;
}

std::wstring CRvURLCtrl::Encoded(const std::wstring& strText) {
  std::wstring text = strText;
  EncodeParam(text);
  return text;
}

std::wstring CRvURLCtrl::GetBrowserInfoParam() {
  CStringEx strBuild;
  KXCommonClass::GetBuildNumber(strBuild);
  return Encoded(std::to_wstring(kBrowserInfoPrefix) + L"%" + strBuild.GetString());
}

BOOL CRvURLCtrl::IsEnforcePost() {
  DWORD dwValue = 0;
  return GetRegDWORD(HKEY_CURRENT_USER, kPluginsKey, L"EnforcePostFlag", &dwValue) && dwValue == 1;
}

std::wstring CRvURLCtrl::SitePage(const wchar_t* lpszPage) const {
  return L"https://" + m_strServer + L"/" + m_strSiteName + L"/" + lpszPage;
}

BOOL CRvURLCtrl::GetLoginURL(std::wstring& strUrl, CURLParam* pRecord) {
  KX_SCOPE("CRvURLCtrl::GetLoginURL");
  if (!pRecord || !IsSiteInfoValid()) return FALSE;
  if (pRecord->m_nResult == 0) {
    KX_TRACE_DETAIL("CRvURLCtrl::GetLoginURL fail");
    strUrl.clear();
    return TRUE;
  }
  strUrl = SitePage(L"p.php") + L"?AT=LI&QID=" + Encoded(m_strUserId) + L"&TK=" +
           Escaped(pRecord->m_strTicket) + L"&SPL=1&MU=";
  return TRUE;
}

BOOL CRvURLCtrl::GetJoinURL(CURLParam* pRecord, std::wstring& strUrl) {
  std::wstring strLogin;
  if (!GetLoginURL(strLogin, pRecord)) return FALSE;
  std::wstring strTarget =
      SitePage(L"w.php") + L"?AT=JO&MK=" + EscapeQueryValue(pRecord->m_strMeetingKey) + L"&isUTF8=1&IT=1";
  strTarget += pRecord->m_strCallbackNumber.empty()
                   ? L"&MHAtteID=" + std::to_wstring(pRecord->m_nMHAtteID)
                   : L"&CallbackNumber=" + Encoded(pRecord->m_strCallbackNumber);
  strTarget += L"&KXDisclaimer=1";
  if (!pRecord->m_strEmail.empty()) strTarget += L"&AE=" + EscapeQueryValue(pRecord->m_strEmail);
  const bool bLogin = !strLogin.empty();
  AppendTarget(strLogin, bLogin, strTarget);
  if (!pRecord->m_strJoinTicket.empty()) {
    AppendTarget(strLogin, bLogin, L"&JTK=" + Encoded(pRecord->m_strJoinTicket));
  } else if (!pRecord->m_strMeetingPassword.empty() && !IsEnforcePost()) {
    AppendTarget(strLogin, bLogin, L"&MPW=" + Encoded(pRecord->m_strMeetingPassword));
  }
  if (!pRecord->m_strName.empty()) AppendTarget(strLogin, bLogin, L"&AN=" + Encoded(pRecord->m_strName));
  strUrl = std::move(strLogin);
  return TRUE;
}

BOOL CRvURLCtrl::OpenInBrowser(const std::wstring& strUrl, BOOL bUseIE) {
  m_pOpenUrl.reset();
  m_pOpenUrl.reset(new (std::nothrow) COpenUrl(m_hParent, bUseIE));
  return m_pOpenUrl && m_pOpenUrl->Open(strUrl);
}

BOOL CRvURLCtrl::ExecuteBrowser(CURLParam* pRecord) {
  KX_SCOPE("CRvURLCtrl::ExecuteBrowser", KX_NAMED("param", static_cast<const void*>(pRecord)));
  if (!pRecord) return FALSE;
  std::wstring strUrl;
  switch (pRecord->m_nURLType) {
    case kUrlTypeStart: {
      if (!GetLoginURL(strUrl, pRecord)) return FALSE;
      const std::wstring strTarget = pRecord->m_strMeetingKey.empty()
                                         ? SitePage(L"start/") + Encoded(m_strUserId) + L"?oc=kx&isUTF8=1"
                                         : SitePage(L"w.php") + L"?AT=HO&MK=" +
                                               EscapeQueryValue(pRecord->m_strMeetingKey) + L"&BI=" +
                                               GetBrowserInfoParam() + L"&isUTF8=1";
      AppendTarget(strUrl, !strUrl.empty(), strTarget);
      KX_TRACE_DETAIL("CRvURLCtrl::SNStart", KX_NAMED("strURL.c_str()", Traced(strUrl)));
      return OpenInBrowser(strUrl, pRecord->m_bUseIE);
    }
    case kUrlTypeJoin: {
      KX_TRACE_DETAIL("CRvURLCtrl::ExecuteBrowser, urlType=KX_SNPL_JOIN");
      const BOOL bResult = GetJoinURL(pRecord, strUrl) && OpenInBrowser(strUrl, pRecord->m_bUseIE);
      if (!bResult) KX_TRACE_WARNING("CRvURLCtrl::ExecuteBrowser, fail, bResult is false!");
      return bResult;
    }
    case kUrlTypeSchedule: {
      // The scheduling page is the site platform's: the classic one signs in with the login
      // ticket, the newer one with the session ticket; the meeting key carries the service type.
      RequireLinkBehavior* pLinks = GetBehaviorModel()->GetRequireLinkBehavior();
      const std::wstring& strTicket = pLinks->IsClassicPlatform() ? pRecord->m_strTicket : m_strSessionTicket;
      const std::string link =
          pLinks->GetScheduleLink(Utf8(m_strServer), Utf8(m_strSiteName), Utf8(m_strUserId), Utf8(strTicket),
                                  kx::xml::ReadLeadingInt32(pRecord->m_strMeetingKey.c_str()));
      const CUtf8ToWide wideLink(link.c_str());
      return wideLink && ShellOpenUrl(wideLink) ? TRUE : FALSE;
    }
    case kUrlTypeStartSchedule:
      if (!GetLoginURL(strUrl, pRecord)) return FALSE;
      AppendTarget(strUrl, !strUrl.empty(), SitePage(L"e.php") + L"?AT=MO&isUTF8=1");
      KX_TRACE_DETAIL("CRvURLCtrl::SNStartSchedule", KX_NAMED("strURL.c_str()", Traced(strUrl)));
      return ShellOpenUrl(strUrl.c_str()) ? TRUE : FALSE;
    case kUrlTypeDoUrl:
      if (!GetLoginURL(strUrl, pRecord)) return FALSE;
      AppendTarget(strUrl, !strUrl.empty(), pRecord->m_strOpenUrl);
      KX_TRACE_DETAIL("CRvURLCtrl::SNDoUrl", KX_NAMED("strURL.c_str()", Traced(strUrl)));
      return ShellOpenUrl(strUrl.c_str()) ? TRUE : FALSE;
    case kUrlTypeAudioAccount:
      if (!GetLoginURL(strUrl, pRecord)) return FALSE;
      AppendTarget(strUrl, !strUrl.empty(),
                   SitePage(L"teleconfaccount.php") +
                       L"?resFunction=0&form=&backUrl=0&serviceType=YV&currentIndex=0&KX=1");
      KX_TRACE_DETAIL("CRvURLCtrl::GotoCreateAudioAccount", KX_NAMED("strURL.c_str()", Traced(strUrl)));
      return ShellOpenUrl(strUrl.c_str()) ? TRUE : FALSE;
    case kUrlTypeJoinByUrl:
      strUrl = SitePage(L"w.php") + L"?AT=JO&MK=" + EscapeQueryValue(pRecord->m_strMeetingKey) +
               L"&isUTF8=1&IT=1&MHAtteID=" + std::to_wstring(pRecord->m_nMHAtteID) + L"&KXDisclaimer=1";
      if (!pRecord->m_strEmail.empty()) strUrl += L"&AE=" + EscapeQueryValue(pRecord->m_strEmail);
      if (!pRecord->m_strMeetingPassword.empty()) strUrl += L"&MPW=" + Encoded(pRecord->m_strMeetingPassword);
      if (!pRecord->m_strName.empty()) strUrl += L"&AN=" + Encoded(pRecord->m_strName);
      KX_TRACE_DETAIL("CRvURLCtrl::SNJoin", KX_NAMED("strURL.c_str()", Traced(strUrl)));
      return OpenInBrowser(strUrl, pRecord->m_bUseIE);
    case kUrlTypeJoinMeetingTicket:
      KX_TRACE_DETAIL("CRvURLCtrl::ExecuteBrowser, urlType=KX_SNPL_GET_JOINMEETING_TICKET");
      return JoinMeetingByMK(pRecord);
    default:
      return FALSE;
  }
}

namespace {

// The login-ticket request of a join, carrying the join's fields to its browser step, with its
// creation reference; NULL when out of memory.
CURLParam* NewJoinTicketRecord(const CURLParam& join) {
  auto* pJoin = new (std::nothrow) CURLParam;
  if (!pJoin) return nullptr;
  pJoin->m_nPacketType = kPacketLoginTicket;
  pJoin->m_nURLType = kUrlTypeJoin;
  pJoin->m_strMeetingKey = join.m_strMeetingKey;
  pJoin->m_strName = join.m_strName;
  pJoin->m_nMHAtteID = join.m_nMHAtteID;
  pJoin->m_bUseIE = join.m_bUseIE;
  pJoin->m_strCallbackNumber = join.m_strCallbackNumber;
  pJoin->m_strJoinTicket = join.m_strJoinTicket;
  pJoin->AddRef();
  return pJoin;
}

}  // namespace

BOOL CRvURLCtrl::JoinMeetingByMK(CURLParam* pRecord) {
  KX_SCOPE("CRvURLCtrl::JoinMeetingByMK(CURLParam* param)");
  if (!pRecord) return FALSE;
  CURLParam* pJoin = NewJoinTicketRecord(*pRecord);
  if (!pJoin) return FALSE;
  pJoin->m_strEmail = pRecord->m_strEmail;
  pJoin->m_strMeetingPassword = pRecord->m_strMeetingPassword;
  return SendLoginTicketRequest(pJoin);
}

BOOL CRvURLCtrl::JoinMeetingByRoomID(CURLParam* pRecord) {
  KX_SCOPE("CRvURLCtrl::JoinMeetingByRoomID(CURLParam* param)");
  if (!pRecord) return FALSE;
  CURLParam* pJoin = NewJoinTicketRecord(*pRecord);
  if (!pJoin) return FALSE;
  pJoin->m_strRoomID = pRecord->m_strRoomID;
  return SendLoginTicketRequest(pJoin);
}

BOOL CRvURLCtrl::SendLoginTicketRequest(CURLParam* pRecord) {
  if (HasLoginTicketRequest()) {
    // One login-ticket request at a time: the new one is dropped without a message.
    pRecord->Release();
    return FALSE;
  }
  if (!AddOneHttpGet(nullptr, m_hParent, kPacketLoginTicket, pRecord)) return FALSE;
  m_nUsingPacketType = kPacketLoginTicket;
  m_nTimeOutBudget = kLoginTicketBudget;
  SetTimer(kUrlTimerId, kLoginTicketPeriodMs);
  return TRUE;
}
