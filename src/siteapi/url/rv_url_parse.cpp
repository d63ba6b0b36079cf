// The URL-interface client's reply parsing, on the request's worker thread.
#include <windows.h>

#include <string>

#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "foundation/xml/leading_number.h"
#include "network/credentials/sibling_module.h"
#include "siteapi/request/reply_document.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/url/url_types.h"

using namespace kx::siteapi;

namespace {

constexpr wchar_t kSuccess[] = L"SUCCESS";
constexpr size_t kSuccessLength = 7;

bool BeginsWithSuccess(const std::wstring& text) { return text.compare(0, kSuccessLength, kSuccess) == 0; }

// The text of the only element of that tag; false, value untouched, when there is none.
bool ReadText(const CXML& xml, const wchar_t* tag, std::wstring& value) {
  std::wstring text;
  if (!xml.GetNodeValue(tag, text)) return false;
  value = std::move(text);
  return true;
}

}  // namespace

void CRvURLCtrl::DoParse(LPCWSTR lpszReply, void* pParam) {
  KX_SCOPE("CRvURLCtrl::DoParse");
  if (!lpszReply || !pParam) return;
  const CParseLock lock(*this);
  const std::wstring strReply = lpszReply;
  _ParseResp(strReply, static_cast<CURLParam*>(pParam));
}

int CRvURLCtrl::_ParseResp(const std::wstring& strReply, CURLParam* pRecord) {
  KX_SCOPE("CRvURLCtrl::_ParseResp");
  if (!pRecord || strReply.empty()) return 0;
  const int nType = pRecord->GetType();

  CXML xml;
  if (!xml.LoadXML(strReply.c_str())) {
    KX_TRACE_DETAIL("CRvURLCtrl::_ParseResp--xml.LoadXML is fail!");
    switch (nType) {
      case kPacketFeatureConfig:
        KX_TRACE_DETAIL("CRvURLCtrl::_ParseResp: the site is too old for the feature configuration");
        break;
      case kPacketSupportQuery:
      case kPacketEndMeeting:
        pRecord->m_strResponse = strReply;
        pRecord->m_nResult = 1;
        return 1;
      case kPacketSiteName:
        pRecord->m_strSiteNameResponse = strReply;
        pRecord->m_nResult = 1;
        KX_TRACE_DETAIL("CRvURLCtrl::_ParseResp::lParam->m_nPacketType == KX_SNPL_GET_SITENAME");
        return 1;
      case kPacketJid:
      case kPacketSessionTicket:
        // These two keep the whole reply, XML or not: the parse below takes it as it is.
        break;
      default:
        if (strReply.find(kSuccess) == std::wstring::npos || !LoadReplyAsBytes(xml, strReply)) return 0;
        KX_TRACE_DETAIL("CRvURLCtrl::_ParseResp--xml.Load is successful!");
        break;
    }
  }

  switch (nType) {
    case kPacketSiteVersionFile:
    case kPacketFeatureConfig:
    case kPacketKxStart:
    case kPacketRemoteAccessList:
      pRecord->m_strResponse = strReply;
      return GetResult(xml, pRecord);
    case kPacketDefaultSettings:
      HandOverDefaultSettings(strReply);
      pRecord->m_strResponse = strReply;
      return GetResult(xml, pRecord);
    case kPacketLoginTicket:
      if (GetResult(xml, pRecord) == 0) return 0;
      ReadText(xml, L"use:ticket", pRecord->m_strTicket);
      return 1;
    case kPacketSiteStatus: {
      std::wstring strStatus;
      if (!ReadText(xml, L"ST", strStatus)) return 1;
      pRecord->m_nSiteStatus = kx::xml::ReadLeadingInt32(strStatus.c_str());
      if (pRecord->m_nSiteStatus == 1) {
        ReadText(xml, L"PageVersion", pRecord->m_strPageVersion);
        ReadText(xml, L"ClientVersion", pRecord->m_strClientVersion);
        ReadText(xml, L"CentralURL", pRecord->m_strCentralURL);
      } else if (pRecord->m_nSiteStatus == -1) {
        std::wstring strSecurity;
        if (ReadText(xml, L"PasswordSecurity", strSecurity)) {
          pRecord->m_nErrorCode = kx::xml::ReadLeadingInt32(strSecurity.c_str());
        }
      }
      return 1;
    }
    case kPacketSupportQuery:
      pRecord->m_strResponse = strReply;
      pRecord->m_nResult = 1;
      return 1;
    case kPacketJid:
      pRecord->m_strJID = strReply;
      pRecord->m_nResult = 1;
      KX_TRACE_DETAIL("CRvURLCtrl::_ParseResp::lParam->m_nPacketType == KX_SNPL_GET_JID");
      return 1;
    case kPacketSessionTicket:
      pRecord->m_strSessionTicket = strReply;
      pRecord->m_nResult = 1;
      KX_TRACE_DETAIL("CRvURLCtrl::_ParseResp::lParam->m_nPacketType == KX_GET_SESSIONTICKET");
      return 1;
    case kPacketJoinMeetingTicket:
      KX_TRACE_DETAIL("CRvURLCtrl::_ParseResp::lParam->m_nPacketType == KX_SNPL_GET_JOINMEETING_TICKET");
      ReadText(xml, L"result", pRecord->m_strJoinTicket);
      pRecord->m_nResult = 1;
      return 1;
    case kPacketJoinMeeting:
    case kPacketJoinOtherSite: {
      KX_TRACE_DETAIL("CRvURLCtrl::_ParseResp::lParam->m_nPacketType == KX_SNPL_JOIN_MEETING");
      pRecord->m_strResponse = strReply;
      std::wstring strStatus;
      pRecord->m_nResult = ReadText(xml, L"Status", strStatus) && strStatus == kSuccess ? 1 : 0;
      std::wstring strCode;
      if (ReadText(xml, L"MsgCode", strCode))
        pRecord->m_nErrorCode = kx::xml::ReadLeadingInt32(strCode.c_str());
      return 1;
    }
    case kPacketSiteName:
      pRecord->m_strSiteNameResponse = strReply;
      pRecord->m_nResult = 1;
      KX_TRACE_DETAIL("CRvURLCtrl::_ParseResp::lParam->m_nPacketType == KX_SNPL_GET_SITENAME");
      return 1;
    default:
      return 1;
  }
}

int CRvURLCtrl::GetResult(CXML& xml, CURLParam* pRecord) {
  KX_SCOPE("CRvURLCtrl::GetResult");
  const int nType = pRecord->GetType();
  if (nType == kPacketResultOnly) {
    std::wstring strResult;
    return xml.GetNodeValue(L"result", strResult) ? 1 : 0;
  }
  std::wstring strStatus;
  switch (nType) {
    case kPacketSiteVersionFile:
    case kPacketFeatureConfig:
    case kPacketKxStart:
      if (!xml.GetNodeValue(L"Status", strStatus)) return static_cast<int>(pRecord->m_nResult);
      break;
    case kPacketRemoteAccessList:
      if (!xml.GetChildNodeValue(L"RAHostList", L"Status", strStatus))
        return static_cast<int>(pRecord->m_nResult);
      break;
    case kPacketDefaultSettings:
      break;
    default:
      if (!xml.GetNodeValue(L"serv:result", strStatus)) return static_cast<int>(pRecord->m_nResult);
      break;
  }
  if (BeginsWithSuccess(strStatus)) {
    pRecord->m_nResult = 1;
    return 1;
  }
  ReadResponseDetails(xml, *pRecord, true);
  return static_cast<int>(pRecord->m_nResult);
}

void CRvURLCtrl::GetSubError(CXML& xml, CURLParam* pRecord) {
  KX_SCOPE("CRvURLCtrl::GetSubError");
  if (pRecord) ReadSubErrors(xml, *pRecord);
}

void CRvURLCtrl::HandOverDefaultSettings(const std::wstring& strReply) const {
  kx::network::SiblingSetDefaultSetting(m_strDefaultSiteUrl.c_str(), m_strDefaultUserId.c_str(),
                                        strReply.c_str());
}
