// The XML-interface client's request builders.
#include <windows.h>

#include <new>
#include <string>

#include "foundation/trace/trace.h"
#include "siteapi/xml/rv_xml_ctrl.h"

CXMLParam* CRvXMLCtrl::NewRecord(UINT nType) {
  auto* pRecord = new (std::nothrow) CXMLParam;
  if (!pRecord) return nullptr;
  pRecord->AddRef();
  pRecord->m_nPacketType = static_cast<int>(nType);
  return pRecord;
}

BOOL CRvXMLCtrl::Send(HWND hParent, UINT nType, CXMLParam* pRecord) {
  CancelSameRequest(hParent, nType);
  return AddOneHttpGet(hParent, nType, pRecord);
}

BOOL CRvXMLCtrl::CheckUser(HWND hParent, LPCWSTR lpszNames, LPCWSTR lpszText2) {
  KX_SCOPE("CRvXMLCtrl::CheckUser", KX_VAR(hParent), KX_NAMED("lpszNames", lpszNames ? lpszNames : L""));
  if (!IsSiteInfoValid()) return FALSE;
  CXMLParam* pRecord = NewRecord(kUserQuery);
  if (!pRecord) return FALSE;
  if (lpszNames) pRecord->m_strNames = lpszNames;
  if (lpszText2) pRecord->m_strText2 = lpszText2;
  return Send(hParent, kUserQuery, pRecord);
}

BOOL CRvXMLCtrl::CheckUser(HWND hParent, const std::wstring& strTavroId) {
  KX_SCOPE("CRvXMLCtrl::CheckUser", KX_VAR(hParent), KX_VAR(strTavroId));
  CXMLParam* pRecord = NewRecord(kUserQuery);
  if (!pRecord) return FALSE;
  pRecord->m_strNames = strTavroId;
  return Send(hParent, kUserQuery, pRecord);
}

BOOL CRvXMLCtrl::GetSessionInfoLKS(HWND hParent, LPCWSTR lpszMeetKey) {
  KX_SCOPE("CRvXMLCtrl::GetSessionInfoLKS", KX_VAR(hParent),
           KX_NAMED("lpszMeetKey", lpszMeetKey ? lpszMeetKey : L""));
  CXMLParam* pRecord = NewRecord(kSessionInfoLookup);
  if (!pRecord) return FALSE;
  if (lpszMeetKey) pRecord->m_strMeetingKey = lpszMeetKey;
  ClearMeetings();
  return Send(hParent, kSessionInfoLookup, pRecord);
}

CXMLParam* CRvXMLCtrl::CheckUserSync(LPCWSTR lpszNames, LPCWSTR lpszText2) {
  KX_SCOPE("CRvXMLCtrl::CheckUser", KX_NAMED("lpszNames", lpszNames ? lpszNames : L""));
  if (!IsSiteInfoValid()) return nullptr;
  CXMLParam* pRecord = NewRecord(kUserQuery);
  if (!pRecord) return nullptr;
  if (lpszNames) pRecord->m_strNames = lpszNames;
  if (lpszText2) pRecord->m_strText2 = lpszText2;
  DoXMLExchange(pRecord);
  return pRecord;
}
