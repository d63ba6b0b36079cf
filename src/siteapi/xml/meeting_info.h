// MeetingInfo: one meeting of a meeting-list reply, as the XML-interface client's list parsers
// fill it and its list holds it (CRvXMLCtrl::m_arrMeets).
#pragma once

#include <windows.h>

#include <string>

struct MeetingInfo {
  std::wstring m_strSessionKey;
  std::wstring m_strConfName;
  std::wstring m_strHostName;  // first and last name
  std::wstring m_strHostEmail;
  BOOL m_bHostJoined = FALSE;
  BOOL m_bPasswordReq = FALSE;
  int m_nSessionType = 0;
  int m_nHostId = 0;
  int m_nStatus = 1;      // 2 while in progress
  int m_nListStatus = 1;  // 1 public, 2 unlisted
  std::wstring m_strStartTime;
  std::wstring m_strTimeZone;
  int m_nServiceType = -1;  // 1 GatherHall, 2 LearnHall, 3 HelpHall, 4 TradeHall, 5 StageHall
  int m_nDuration = 0;
  int m_nTimeZoneId = 0;
  BOOL m_bAssistRequest = FALSE;
  BOOL m_bAssistConfirmed = FALSE;
  SYSTEMTIME m_stStart = {};
  unsigned int m_nQueryMask = 0;  // which queries listed the meeting
  BOOL m_bAudioOnly = FALSE;
  BOOL m_bAudioInProgress = FALSE;
  BOOL m_bAltHost = FALSE;
  BOOL m_bFromHostQuery = FALSE;
  std::wstring m_strActualStartTime;
  BOOL m_bAllowJBH = FALSE;
  int m_nOpenTime = 0;
  BOOL m_bRecurring = FALSE;
  BOOL m_bException = FALSE;
  BOOL m_bNextUpcoming = FALSE;
};
