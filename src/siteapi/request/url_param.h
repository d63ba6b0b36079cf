// CURLParam: the URL-interface client's request record, carried in WM_URLRESPONSE and parked while
// an access token is refreshed. See CRequestParam for its references.
#pragma once

#include <windows.h>

#include <string>

#include "siteapi/request/request_param.h"

class CURLParam : public CRequestParam {
 public:
  CURLParam() = default;

  // Also the texts that only a reply writes. The join ticket stays: a join copies it into its
  // login-ticket record as an input.
  void ResetReply() override {
    CRequestParam::ResetReply();
    m_nSiteStatus = 0;
    m_strTicket.clear();
    m_strPageVersion.clear();
    m_strClientVersion.clear();
    m_strCentralURL.clear();
    m_strResponse.clear();
    m_strJID.clear();
    m_strSessionTicket.clear();
    m_strInviteResponse.clear();
    m_strSiteNameResponse.clear();
  }

  std::wstring m_strMeetingKey;
  int m_nURLType = 0;  // tags the running request and forms the high word of WM_URLRESPONSE
  int m_nSiteStatus = 0;
  std::wstring m_strName;
  std::wstring m_strEmail;
  std::wstring m_strTicket;  // "use:ticket" of a login-ticket reply
  std::wstring m_strOpenUrl;
  std::wstring m_strPageVersion;
  std::wstring m_strClientVersion;
  std::wstring m_strCentralURL;
  std::wstring m_strResponse;  // the reply, for the types whose receiver reads it (the support query)
  std::wstring m_strJID;
  std::wstring m_strSessionTicket;
  std::wstring m_strStartMeetingKey;
  std::wstring m_strMeetingPassword;
  std::wstring m_strInviteResponse;
  std::wstring m_strMTID;
  std::wstring m_strRoomID;
  unsigned int m_nMHAtteID = 0;
  BOOL m_bUseIE = FALSE;
  std::wstring m_strCallbackNumber;
  std::wstring m_strJoinTicket;
  std::wstring m_strSiteServer;
  std::wstring m_strSiteNameResponse;
  std::wstring m_strCorrelationId;
  // The request as the send step stored it, for a re-send.
  std::wstring m_strUrl;
  std::wstring m_strBody;
  std::wstring m_strHeaders;
  // Sent instead of the body, once, when the reply says the access token expired and the request
  // is not for the signed-in site.
  std::wstring m_strFollowUpBody;

 protected:
  ~CURLParam() override = default;
};
