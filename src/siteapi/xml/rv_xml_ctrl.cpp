#include "siteapi/xml/rv_xml_ctrl.h"

#include "foundation/trace/trace.h"
#include "kxsso/settings.h"
#include "platform/unique_resource.h"
#include "siteapi/xml/envelope_templates.h"
#include "siteapi/xml/xml_dump.h"

using namespace kx::siteapi;

namespace {

constexpr wchar_t kDumpSwitchKey[] = L"Software\\Tavro\\Config\\";

}  // namespace

CRvXMLCtrl::CRvXMLCtrl() { KX_SCOPE("ZRTvf97624 CRvXMLCtrl::CRvXMLCtrl"); }

CRvXMLCtrl::~CRvXMLCtrl() {
  KX_SCOPE("ZRTvf97624 CRvXMLCtrl::~CRvXMLCtrl");
  Clear();
}

BOOL CRvXMLCtrl::CheckSiteType(HWND hParent) {
  KX_SCOPE("CRvXMLCtrl::CheckSiteType", KX_VAR(hParent));
  if (!IsSiteInfoValid()) return FALSE;
  auto* pRecord = new (std::nothrow) CXMLParam;
  if (!pRecord) return FALSE;
  pRecord->AddRef();
  pRecord->m_nPacketType = static_cast<int>(kSiteTypeQuery);
  CancelSameRequest(hParent, kSiteTypeQuery);
  return AddOneHttpGet(hParent, kSiteTypeQuery, pRecord);
}

BOOL CRvXMLCtrl::AddRequest(HWND hParent, CXMLParam* pRecord) {
  if (!pRecord || !IsSiteInfoValid()) return FALSE;
  pRecord->AddRef();
  return AddOneHttpGet(hParent, static_cast<UINT>(pRecord->GetType()), pRecord);
}

BOOL CRvXMLCtrl::IsBusy() const { return RunningCount() != 0; }

void CRvXMLCtrl::CancelSameRequest(HWND hParent, UINT nType) {
  while (IHttpGet* pGet = FindHttpGet(hParent, static_cast<int>(nType))) {
    if (CRequestParam* pRecord = RemoveHttpGet(pGet)) pRecord->Release();
  }
}

void CRvXMLCtrl::CancelAllHttpGet() {
  for (CRequestParam* pRecord : DetachAllRunning()) pRecord->Release();
  m_vecXMLParam.ReleaseAll();
}

void CRvXMLCtrl::ClearMeetings() {
  const CParseLock lock(*this);
  m_arrMeets.clear();
}

void CRvXMLCtrl::Clear() {
  ClearMeetings();
  CancelAllHttpGet();
}

MeetingInfo* CRvXMLCtrl::GetMeetingInfo(const wchar_t* lpszMeetKey) {
  KX_SCOPE("CRvXMLCtrl::GetMeetingInfo", KX_NAMED("lpszMeetKey", lpszMeetKey ? lpszMeetKey : L""));
  if (!lpszMeetKey) return nullptr;
  // A later reply may be appending to the list on its worker.
  const CParseLock lock(*this);
  for (const std::unique_ptr<MeetingInfo>& pMeeting : m_arrMeets) {
    if (pMeeting->m_strSessionKey == lpszMeetKey) return pMeeting.get();
  }
  return nullptr;
}

std::wstring CRvXMLCtrl::ServiceUrl(const CXMLParam& record) const {
  if (static_cast<UINT>(record.GetType()) == kSessionInfoLookup)
    return std::wstring(L"https://") + kx::settings::kLookupHost + L"/" + kLookupServicePath;
  const std::wstring& strHost = record.m_strTargetHost.empty() ? m_strHost : record.m_strTargetHost;
  return L"https://" + strHost + L"/" + kXmlServicePath;
}

bool CRvXMLCtrl::GoesToOwnServer(const CXMLParam& record) const {
  return record.m_strTargetHost.empty() ||
         (!m_strServer.empty() && ::_wcsicmp(record.m_strTargetHost.c_str(), m_strServer.c_str()) == 0);
}

BOOL CRvXMLCtrl::IsSiteInfoValid() {
  if (m_strServer.empty() || m_strSiteName.empty() || m_strUserId.empty()) return FALSE;
  m_strHost = m_strServer;
  return TRUE;
}

BOOL CRvXMLCtrl::IsXMLDumpEnabled() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return FALSE;
  std::wstring fileName = path;
  fileName = fileName.substr(fileName.find_last_of(L'\\') + 1);
  HKEY hKey = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, kDumpSwitchKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
    return FALSE;
  const kx::platform::CRegKeyHandle key(hKey);
  DWORD value = 0;
  DWORD size = sizeof(value);
  DWORD type = 0;
  if (::RegQueryValueExW(key.Get(), XmlDumpValueName(fileName).c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS) {
    return FALSE;
  }
  return size == sizeof(value) && value != 0;
}

LPARAM CRvXMLCtrl::GetPostParam(CXMLParam* pRecord) {
  static constexpr int kRecordTypes[] = {0,  6,  8,  10, 11, 14, 15, 19, 20, 22,
                                         23, 26, 28, 30, 31, 33, 34, 35, 37, 38};
  if (!pRecord) return 0;
  for (const int nType : kRecordTypes) {
    if (pRecord->GetType() != nType) continue;
    pRecord->AddRef();
    return reinterpret_cast<LPARAM>(pRecord);
  }
  return 0;
}
