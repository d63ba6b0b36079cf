// CXMLParam: the XML-interface client's request record, carried in WM_XMLRESPONSE and parked while
// an access token is refreshed. See CRequestParam for its references.
#pragma once

#include <windows.h>

#include <string>

#include "siteapi/request/request_param.h"

class CXMLParam : public CRequestParam {
 public:
  static constexpr int kIntegrationCount = 18;

  CXMLParam() = default;

  // Also the texts that only a reply writes. The type parsers run only after a successful result,
  // so a reply that a record is parked or sent again for has written nothing else.
  void ResetReply() override {
    CRequestParam::ResetReply();
    m_strRawReply.clear();
    m_strLoginTicket.clear();
  }

  unsigned int GetServicePrivileges() const { return m_nServicePrivileges; }
  unsigned int GetServiceType() const { return m_nServiceType; }
  const wchar_t* GetMeetingKey() const { return m_strMeetingKey.c_str(); }

  std::wstring m_strMeetingKey;
  std::wstring m_strSiteName;
  std::wstring m_strPassword;
  std::wstring m_strHostId;
  std::wstring m_strEmail;
  std::wstring m_strFirstName;
  std::wstring m_strLastName;
  std::wstring m_strStartDate;  // MM/DD/YYYY HH:MM:SS
  std::wstring m_strEndDate;
  std::wstring m_strPhone;
  std::wstring m_strMobilePhone;
  std::wstring m_strPager;
  std::wstring m_strRawReply;
  int m_nUserId = 0;
  unsigned int m_nServicePrivileges = 0;  // 1 GatherHall, 2 LearnHall, 4 StageHall, 8 TradeHall
  unsigned int m_nServiceType = 0;
  unsigned int m_nState = 0;
  BOOL m_bExpired = FALSE;
  BOOL m_bIntegrations[kIntegrationCount] = {};
  std::wstring m_strTimeZone;
  std::wstring m_strPageVersion;
  std::wstring m_strClientVersion;
  BOOL m_bAutoUpdate = FALSE;
  BOOL m_bPasswordRequired = FALSE;
  BOOL m_bUserLockDown = FALSE;
  BOOL m_bSMS = FALSE;
  BOOL m_bRequireLogin = TRUE;
  BOOL m_bFarDesk = FALSE;
  BOOL m_bAttendeeInviteOther = FALSE;
  BOOL m_bLockDown = FALSE;
  std::wstring m_strLockDownVersion;
  std::wstring m_strBrandName;
  int m_nAudioIntegration = -1;
  std::wstring m_strInternalMeetingLink;
  BOOL m_bHVNEnabled = FALSE;
  BOOL m_bIsHost = FALSE;
  int m_nLanguageId = 1;
  std::wstring m_strLoginTicket;
  // The host that a request of its own goes to (the site's settings at a given host); empty: the
  // client's own server. Tickets, passwords and tokens go only to the own server.
  std::wstring m_strTargetHost;
  // The client's XML service host and user id as the envelope was built. The reply parsers read
  // these on the worker, since the user-interface thread may change the client's meanwhile.
  std::wstring m_strSentHost;
  std::wstring m_strSentUserId;

 protected:
  ~CXMLParam() override = default;
};
