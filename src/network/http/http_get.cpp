#include "network/http/http_get.h"

#include "foundation/trace/trace.h"
#include "network/http/cert_module.h"
#include "platform/vdk_library.h"

namespace {

constexpr UINT kReapMessage = WM_APP + 1;
constexpr UINT kStartMessage = WM_APP + 2;
constexpr wchar_t kReaperClass[] = L"KxHttpGetReaper";

}  // namespace

CHttpGetParam& CHttpGetParam::operator=(void* pParam) {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_pParam = pParam;
  return *this;
}

CHttpGetParam::operator void*() const {
  const std::lock_guard<std::mutex> lock(m_lock);
  return m_pParam;
}

void CHttpGetParam::Close() {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_bClosed = true;
}

bool CHttpGet::CReaper::Create() {
  kx::platform::WindowClassSpec windowClass;
  windowClass.name = kReaperClass;
  kx::platform::WindowSpec window;
  window.parent = HWND_MESSAGE;
  return CreateMessageWindow(windowClass, window);
}

bool CHttpGet::CReaper::Post() {
  const HWND hWnd = GetHwnd();
  return hWnd && ::PostMessageW(hWnd, kReapMessage, 0, 0);
}

bool CHttpGet::CReaper::PostStart() {
  const HWND hWnd = GetHwnd();
  return hWnd && ::PostMessageW(hWnd, kStartMessage, 0, 0);
}

bool CHttpGet::CReaper::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  CHttpGet* pOwner = m_pOwner;
  if (message == kStartMessage) {
    result = 0;
    pOwner->StartWorker();
    return true;
  }
  if (message != kReapMessage) return false;
  result = 0;
  if (pOwner->m_bInTick) {
    // A nested message loop inside the request's own tick (a dialog): the tick posts again.
    pOwner->m_bReapPending = true;
    return true;
  }
  delete pOwner;  // destroys this window too; the base touches it no more
  return true;
}

CHttpGet::CHttpGet(IHttpGetSink* pSink, HWND hParent, const wchar_t* lpszUrl, const wchar_t* lpszProxyUser,
                   const wchar_t* lpszProxyPassword, const void* pBody, size_t nBodyLength, BOOL bUtf8Reply,
                   int nContentMode, const wchar_t* lpszExtraHeaders)
    : CMyTimer<CHttpGet>(this),
      m_hParent(hParent),
      m_pSink(pSink),
      m_hDialogEvent(::CreateEventW(nullptr, TRUE, TRUE, nullptr)),
      m_bUtf8(bUtf8Reply),
      m_nContentMode(nContentMode),
      m_hStopEvent(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_bAsync(true),
      m_dwOwnerThreadId(::GetCurrentThreadId()),
      m_reaper(this) {
  KX_SCOPE("KX32.9_TM_0003 CHttpGet::CHttpGet1", KX_NAMED("this", static_cast<const void*>(this)));
  if (lpszExtraHeaders) m_strHeaders = lpszExtraHeaders;
  if (pBody && nBodyLength) {
    m_body.resize(nBodyLength);
    rv_mem_cpy(m_body.data(), pBody, nBodyLength);
  }
  Open(lpszUrl, lpszProxyUser, lpszProxyPassword, pBody ? L"POST" : nullptr);
  // Without both windows no reply could reach the client, nor the object end on this thread.
  m_bStarted = m_reaper.Create() && SetTimer(kTimerId, kTimerMs) != 0;
  if (!m_bStarted) {
    KX_TRACE_ERROR("CHttpGet::CHttpGet1: the request's windows were not created; it is not sent",
                   KX_NAMED("dwLastError", ::GetLastError()));
    if (GetTimerWindow()) ::KillTimer(GetTimerWindow(), kTimerId);
  } else {
    // The worker starts once the constructing call has returned, so that it sees the fields that
    // the client sets after construction; the first tick starts it when this message cannot be
    // had.
    m_reaper.PostStart();
  }
  kx::network::cert_module::HookInternetErrDlgProc(TRUE);
  m_bPause = FALSE;
}

CHttpGet::CHttpGet()
    : CMyTimer<CHttpGet>(this),
      m_nCountdown(0),
      m_hDialogEvent(::CreateEventW(nullptr, TRUE, TRUE, nullptr)),
      m_hStopEvent(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_reaper(this) {
  KX_SCOPE("KX32.9_TM_0003 CHttpGet::CHttpGet2", KX_NAMED("this", static_cast<const void*>(this)));
  kx::network::cert_module::HookInternetErrDlgProc(TRUE);
}

CHttpGet::~CHttpGet() {
  KX_SCOPE("KX32.9_TM_0003 CHttpGet::~CHttpGet", KX_NAMED("this", static_cast<const void*>(this)));
  m_hRequest.Reset();
  m_hConnect.Reset();
  m_hRoot.Reset();
  kx::network::cert_module::HookInternetErrDlgProc(FALSE);
}

void CHttpGet::Release() {
  m_pParam.Close();
  Stop();
  if (m_bAsync && GetTimerWindow()) ::KillTimer(GetTimerWindow(), kTimerId);
  if (!m_bWorkerStarted) MarkEnded();
  if (MarkReleased()) OnReleasedAndEnded();
}

void CHttpGet::SetHttpStatus(DWORD dwStatus) {
  m_dwStatus = dwStatus;
  m_telemetry.m_dwHttpStatus = dwStatus;
}

unsigned CHttpGet::Run() {
  ThreadProc();
  return 0;
}

void CHttpGet::StartWorker() {
  if (m_bWorkerStarted || IsReleased()) return;
  m_bWorkerStarted = true;
  Start();
}

void CHttpGet::OnReleasedAndEnded() {
  // Never inside the client's call or a tick: the object's own window hands it to its thread.
  if (m_bAsync && m_reaper.Post()) return;
  // Released inside its own tick (from OnOpened): the tick ends the object once it is over.
  if (m_bAsync && ::GetCurrentThreadId() == m_dwOwnerThreadId && m_bInTick) {
    m_bReapPending = true;
    return;
  }
  // The constructing thread is gone, and its windows with it; or the object never had any.
  delete this;
}

void CHttpGet::ReapAfterTick() {
  if (!m_reaper.Post()) delete this;
}
