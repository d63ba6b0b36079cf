// The XML-interface client's request builders of the catalogue: one row each, with its type,
// whether it tests the site information, whether it empties the meeting list, and what it stores.
#include <windows.h>

#include <string>

#include "foundation/time/date_text.h"
#include "foundation/trace/trace.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace {

struct CBuilderRow {
  UINT nType;
  bool bSiteTest;
  bool bClearsMeetings;
};

//                                             type  site test  clears the list
constexpr CBuilderRow kLoadMeets{0, false, true};
constexpr CBuilderRow kLoadMeetsTwoQueries{33, false, true};
constexpr CBuilderRow kAddMeetingAttendee{6, true, false};
constexpr CBuilderRow kGetSiteInfo{8, true, false};
constexpr CBuilderRow kGetSiteInfoAtHost{8, false, false};
constexpr CBuilderRow kSetUserInfo{11, true, false};
constexpr CBuilderRow kLoadSNSessions{14, false, true};
constexpr CBuilderRow kGetSnapletSettings{15, true, false};
constexpr CBuilderRow kGetMeetByMeetingKey{19, false, true};
constexpr CBuilderRow kLoadMeetsSummary{20, true, true};
constexpr CBuilderRow kGetSnapletSettingsEx{22, true, false};
constexpr CBuilderRow kGetAudioMeeting{23, true, false};
constexpr CBuilderRow kGetKXInstallConfig{26, true, false};
constexpr CBuilderRow kGuestGetUser{28, false, false};
constexpr CBuilderRow kGetSessionInfo{30, false, true};
constexpr CBuilderRow kGetUserAndTicket{31, true, false};
constexpr CBuilderRow kSearchMeetByKey{34, false, true};
constexpr CBuilderRow kSearchMeetByEmail{35, false, true};
constexpr CBuilderRow kGetJoinUrlByMeetingKey{37, false, true};

std::wstring Text(LPCWSTR lpsz) { return lpsz ? lpsz : L""; }

std::wstring DateText(const SYSTEMTIME* pTime) {
  std::wstring text;
  if (pTime) FormatUSDateTime(*pTime, text);
  return text;
}

}  // namespace

BOOL CRvXMLCtrl::Build(HWND hParent, UINT nType, bool bSiteTest, bool bClearsMeetings,
                       const std::function<void(CXMLParam&)>& fnFill) {
  if (bSiteTest && !IsSiteInfoValid()) return FALSE;
  CXMLParam* pRecord = NewRecord(nType);
  if (!pRecord) return FALSE;
  fnFill(*pRecord);
  if (bClearsMeetings) ClearMeetings();
  return Send(hParent, nType, pRecord);
}

#define KX_BUILD_ROW(row, hParent, fill) Build(hParent, row.nType, row.bSiteTest, row.bClearsMeetings, fill)

BOOL CRvXMLCtrl::LoadMeets(HWND hParent, const SYSTEMTIME* pFrom, const SYSTEMTIME* pTo, int n,
                           BOOL bTwoQueries) {
  KX_SCOPE("CRvXMLCtrl::LoadMeets", KX_VAR(hParent));
  (void)n;  // the number of meetings asked for; the site's list control decides
  if (!m_hParent) m_hParent = hParent;
  return KX_BUILD_ROW((bTwoQueries ? kLoadMeetsTwoQueries : kLoadMeets), hParent, [&](CXMLParam& record) {
    record.m_strStartDate = DateText(pFrom);
    record.m_strEndDate = DateText(pTo);
  });
}

BOOL CRvXMLCtrl::AddMeetingAttendee(HWND hParent, LPCWSTR lpszEmails, LPCWSTR lpszMeetingKey) {
  KX_SCOPE("CRvXMLCtrl::AddMeetingAttendee", KX_VAR(hParent));
  return KX_BUILD_ROW(kAddMeetingAttendee, hParent, [&](CXMLParam& record) {
    record.m_strEmail = Text(lpszEmails);
    record.m_strMeetingKey = Text(lpszMeetingKey);
  });
}

BOOL CRvXMLCtrl::GetSiteInfo(HWND hParent, LPCWSTR lpszHost) {
  KX_SCOPE("CRvXMLCtrl::GetSiteInfo", KX_VAR(hParent));
  if (lpszHost && *lpszHost) {
    m_strHost = lpszHost;
    return KX_BUILD_ROW(kGetSiteInfoAtHost, hParent,
                        [lpszHost](CXMLParam& record) { record.m_strTargetHost = lpszHost; });
  }
  return KX_BUILD_ROW(kGetSiteInfo, hParent, [](CXMLParam&) {});
}

BOOL CRvXMLCtrl::SetUserInfo(HWND hParent, LPCWSTR lpszPassword, LPCWSTR lpszFirstName, LPCWSTR lpszLastName,
                             LPCWSTR lpszEmail, LPCWSTR lpszPhone, LPCWSTR lpszMobilePhone,
                             LPCWSTR lpszPager) {
  KX_SCOPE("CRvXMLCtrl::SetUserInfo", KX_VAR(hParent));
  return KX_BUILD_ROW(kSetUserInfo, hParent, [&](CXMLParam& record) {
    record.m_strPassword = Text(lpszPassword);
    record.m_strFirstName = Text(lpszFirstName);
    record.m_strLastName = Text(lpszLastName);
    record.m_strEmail = Text(lpszEmail);
    record.m_strPhone = Text(lpszPhone);
    record.m_strMobilePhone = Text(lpszMobilePhone);
    record.m_strPager = Text(lpszPager);
  });
}

BOOL CRvXMLCtrl::LoadSNSessions(HWND hParent, LPCWSTR lpszHName, LPCWSTR lpszEmail, BOOL bInprogress) {
  KX_SCOPE("CRvXMLCtrl::LoadSNSessions", KX_VAR(hParent), KX_NAMED("lpszHName", Text(lpszHName)),
           KX_NAMED("lpszEmail", Text(lpszEmail)), KX_VAR(bInprogress));
  return KX_BUILD_ROW(kLoadSNSessions, hParent, [&](CXMLParam& record) {
    record.m_strHostId = Text(lpszHName);
    record.m_strEmail = Text(lpszEmail);
    record.m_nState = bInprogress ? 2 : 1;
  });
}

BOOL CRvXMLCtrl::GetSnapletSettings(HWND hParent, LPCWSTR lpszUserId) {
  KX_SCOPE("CRvXMLCtrl::GetSnapletSettings", KX_VAR(hParent));
  return KX_BUILD_ROW(kGetSnapletSettings, hParent,
                      [&](CXMLParam& record) { record.m_strNames = Text(lpszUserId); });
}

BOOL CRvXMLCtrl::GetMeetByMeetingKey(HWND hParent, LPCWSTR lpszMeetKey) {
  KX_SCOPE("CRvXMLCtrl::GetMeetByMeetingKey", KX_VAR(hParent), KX_NAMED("lpszMeetKey", Text(lpszMeetKey)));
  return KX_BUILD_ROW(kGetMeetByMeetingKey, hParent,
                      [&](CXMLParam& record) { record.m_strMeetingKey = Text(lpszMeetKey); });
}

BOOL CRvXMLCtrl::LoadMeetsSummary(HWND hParent, const SYSTEMTIME* pFrom, const SYSTEMTIME* pTo, int nState) {
  KX_SCOPE("CRvXMLCtrl::LoadMeetsSummary", KX_VAR(hParent));
  return KX_BUILD_ROW(kLoadMeetsSummary, hParent, [&](CXMLParam& record) {
    record.m_strStartDate = DateText(pFrom);
    record.m_strEndDate = DateText(pTo);
    record.m_nState = static_cast<unsigned int>(nState);
  });
}

BOOL CRvXMLCtrl::GetSnapletSettingsEx(HWND hParent, int nIT, int nOption1, int nOption2, LPCWSTR lpszUserId) {
  KX_SCOPE("CRvXMLCtrl::GetSnapletSettingsEx", KX_VAR(hParent));
  return KX_BUILD_ROW(kGetSnapletSettingsEx, hParent, [&](CXMLParam& record) {
    record.m_nIT = static_cast<unsigned int>(nIT);
    record.m_nOption1 = static_cast<unsigned int>(nOption1);
    record.m_nOption2 = static_cast<unsigned int>(nOption2);
    record.m_strNames = Text(lpszUserId);
  });
}

BOOL CRvXMLCtrl::GetAudioMeeting(HWND hParent, LPCWSTR lpszNames, LPCWSTR lpszText2, LPCWSTR lpszText3) {
  KX_SCOPE("CRvXMLCtrl::GetAudioMeeting", KX_VAR(hParent), KX_NAMED("lpszNames", Text(lpszNames)));
  return KX_BUILD_ROW(kGetAudioMeeting, hParent, [&](CXMLParam& record) {
    record.m_strNames = Text(lpszNames);
    record.m_strText2 = Text(lpszText2);
    record.m_strSize = Text(lpszText3);
  });
}

BOOL CRvXMLCtrl::GetKXInstallConfig(HWND hParent, LPCWSTR lpszNames, LPCWSTR lpszText2, LPCWSTR lpszText3) {
  KX_SCOPE("CRvXMLCtrl::GetKXInstallConfig", KX_VAR(hParent), KX_NAMED("lpszNames", Text(lpszNames)));
  return KX_BUILD_ROW(kGetKXInstallConfig, hParent, [&](CXMLParam& record) {
    record.m_strNames = Text(lpszNames);
    record.m_strText2 = Text(lpszText2);
    record.m_strSize = Text(lpszText3);
  });
}

BOOL CRvXMLCtrl::GuestGetUser(HWND hParent, const std::wstring& strTavroId, const std::wstring& strSize) {
  KX_SCOPE("CRvXMLCtrl::GuestGetUser", KX_VAR(hParent), KX_VAR(strTavroId));
  return KX_BUILD_ROW(kGuestGetUser, hParent, [&](CXMLParam& record) {
    record.m_strNames = strTavroId;
    record.m_strSize = strSize;
  });
}

BOOL CRvXMLCtrl::GetSessionInfo(HWND hParent, LPCWSTR lpszMeetKey) {
  KX_SCOPE("CRvXMLCtrl::GetSessionInfo", KX_VAR(hParent), KX_NAMED("lpszMeetKey", Text(lpszMeetKey)));
  return KX_BUILD_ROW(kGetSessionInfo, hParent,
                      [&](CXMLParam& record) { record.m_strMeetingKey = Text(lpszMeetKey); });
}

BOOL CRvXMLCtrl::GetUserAndTicket(HWND hParent, LPCWSTR lpszUserId) {
  KX_SCOPE("CRvXMLCtrl::GetUserAndTicket", KX_VAR(hParent));
  return KX_BUILD_ROW(kGetUserAndTicket, hParent,
                      [&](CXMLParam& record) { record.m_strNames = Text(lpszUserId); });
}

BOOL CRvXMLCtrl::SearchMeetByKey(HWND hParent, LPCWSTR lpszMeetKey) {
  KX_SCOPE("CRvXMLCtrl::SearchMeetByKey", KX_VAR(hParent), KX_NAMED("lpszMeetKey", Text(lpszMeetKey)));
  return KX_BUILD_ROW(kSearchMeetByKey, hParent,
                      [&](CXMLParam& record) { record.m_strMeetingKey = Text(lpszMeetKey); });
}

BOOL CRvXMLCtrl::SearchMeetByEmail(HWND hParent, const std::wstring& strJoinEmailAddress, LPCWSTR lpszFrom,
                                   LPCWSTR lpszTo) {
  KX_SCOPE("CRvXMLCtrl::SearchMeetByEmail", KX_VAR(hParent), KX_VAR(strJoinEmailAddress));
  return KX_BUILD_ROW(kSearchMeetByEmail, hParent, [&](CXMLParam& record) {
    record.m_strEmail = strJoinEmailAddress;
    record.m_strStartDate = Text(lpszFrom);
    record.m_strEndDate = Text(lpszTo);
  });
}

BOOL CRvXMLCtrl::GetJoinUrlByMeetingKey(HWND hParent, LPCWSTR lpszMeetKey) {
  KX_SCOPE("CRvXMLCtrl::GetJoinUrlByMeetingKey", KX_VAR(hParent), KX_NAMED("lpszMeetKey", Text(lpszMeetKey)));
  return KX_BUILD_ROW(kGetJoinUrlByMeetingKey, hParent,
                      [&](CXMLParam& record) { record.m_strMeetingKey = Text(lpszMeetKey); });
}
