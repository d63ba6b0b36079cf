#include "siteapi/request/http_get_mgr.h"

#include <algorithm>

#include "foundation/trace/trace.h"

CHttpGetMgr::CHttpGetMgr() : m_hLock(::CreateEventW(nullptr, FALSE, TRUE, nullptr)) {}

CHttpGetMgr::~CHttpGetMgr() {
  KX_SCOPE("ZRTvf97624 CHttpGetMgr::~CHttpGetMgr");
  ReleaseFinished();
}

int CHttpGetMgr::AddHttpGet(IHttpGet* pGet, CRequestParam* pRecord) {
  const auto hole = std::find_if(m_arrHttpGet.begin(), m_arrHttpGet.end(),
                                 [](const CRunning& running) { return running.m_pGet == nullptr; });
  if (hole != m_arrHttpGet.end()) {
    *hole = CRunning{pGet, pRecord};
    return static_cast<int>(hole - m_arrHttpGet.begin());
  }
  m_arrHttpGet.push_back(CRunning{pGet, pRecord});
  return static_cast<int>(m_arrHttpGet.size() - 1);
}

IHttpGet* CHttpGetMgr::FindHttpGet(HWND hParent, int nType) const {
  for (const CRunning& running : m_arrHttpGet) {
    if (!running.m_pGet || running.m_pGet->m_nType != nType) continue;
    HWND hOwner = running.m_pGet->m_hOwnerWnd;
    if (hOwner && !::IsWindow(hOwner)) hOwner = nullptr;
    if (hOwner == hParent) return running.m_pGet;
  }
  return nullptr;
}

CRequestParam* CHttpGetMgr::RecordOf(const IHttpGet* pGet) const {
  for (const CRunning& running : m_arrHttpGet) {
    if (pGet && running.m_pGet == pGet) return running.m_pRecord;
  }
  return nullptr;
}

CRequestParam* CHttpGetMgr::RemoveHttpGet(IHttpGet* pGet) {
  for (CRunning& running : m_arrHttpGet) {
    if (!pGet || running.m_pGet != pGet) continue;
    // Waits for a parse that is running: the record is the caller's from here on.
    pGet->m_pParam = nullptr;
    m_arrDoneHttpGet.push_back(pGet);
    CRequestParam* pRecord = running.m_pRecord;
    running = CRunning{};
    return pRecord;
  }
  return nullptr;
}

std::vector<CRequestParam*> CHttpGetMgr::DetachAllRunning() {
  std::vector<CRequestParam*> records;
  for (CRunning& running : m_arrHttpGet) {
    if (!running.m_pGet) continue;
    if (CRequestParam* pRecord = RemoveHttpGet(running.m_pGet)) records.push_back(pRecord);
  }
  return records;
}

void CHttpGetMgr::ReleaseFinished() {
  std::vector<IHttpGet*> finished;
  finished.swap(m_arrDoneHttpGet);
  for (IHttpGet* pGet : finished) {
    pGet->m_pParam = nullptr;
    pGet->Release();
  }
}

size_t CHttpGetMgr::RunningCount() const {
  return static_cast<size_t>(
      std::count_if(m_arrHttpGet.begin(), m_arrHttpGet.end(),
                    [](const CRunning& running) { return running.m_pGet != nullptr; }));
}

CHttpGetMgr::CParseLock::CParseLock(const CHttpGetMgr& mgr) : m_hLock(mgr.m_hLock.Get()) {
  ::WaitForSingleObject(m_hLock, INFINITE);
}

CHttpGetMgr::CParseLock::~CParseLock() { ::SetEvent(m_hLock); }
