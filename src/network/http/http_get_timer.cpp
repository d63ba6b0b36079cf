// The asynchronous request's 50 ms timer on the user-interface thread: it starts the worker when
// the start message did not, shows the authentication dialog for it, and hands the reply or the
// time-out to the client.
#include <functional>

#include "foundation/trace/trace.h"
#include "network/http/http_get.h"

namespace {

constexpr wchar_t kTimeoutReply[] = L"1 MINUTE TIME OUT";
// FLAGS_ERROR_UI_FILTER_FOR_ERRORS and FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS.
constexpr DWORD kAuthDialogFlags = 3;

// Marks the request's tick for its lifetime, and ends the request once the tick is over when its
// end came meanwhile. fnReap may delete the request: nothing here touches it afterwards.
class CTickScope {
 public:
  CTickScope(bool& bInTick, bool& bReapPending, const std::function<void()>& fnReap)
      : m_bInTick(bInTick), m_bReapPending(bReapPending), m_fnReap(fnReap) {
    m_bInTick = true;
  }
  ~CTickScope() {
    m_bInTick = false;
    if (m_bReapPending) {
      m_bReapPending = false;
      m_fnReap();
    }
  }
  CTickScope(const CTickScope&) = delete;
  CTickScope& operator=(const CTickScope&) = delete;

 private:
  bool& m_bInTick;
  bool& m_bReapPending;
  const std::function<void()>& m_fnReap;
};

}  // namespace

void CHttpGet::OnTimer(UINT message, WPARAM timerId, LPARAM param, BOOL& handled) {
  if (timerId != kTimerId) return;
  const HWND hTimerWnd = GetTimerWindow();
  if (IsReleased()) {
    ::KillTimer(hTimerWnd, kTimerId);
    return;
  }
  const std::function<void()> fnReap = [this] { ReapAfterTick(); };
  const CTickScope tick(m_bInTick, m_bReapPending, fnReap);

  StartWorker();
  if (!m_bPause) --m_nCountdown;

  if (::WaitForSingleObject(m_hDialogEvent.Get(), 0) == WAIT_TIMEOUT && !IsStopped()) {
    ::KillTimer(hTimerWnd, kTimerId);
    const DWORD m_dwError = ::InternetErrorDlg(m_hParent, m_hRequest.Get(), ERROR_INTERNET_INCORRECT_PASSWORD,
                                               kAuthDialogFlags, nullptr);
    m_dwDialogResult = m_dwError;
    KX_TRACE_DETAIL("CHttpGet::OnTimer", KX_VAR(m_dwError));
    ::SetEvent(m_hDialogEvent.Get());
    if (!IsReleased()) SetTimer(kTimerId, kTimerMs);
    return;
  }
  if (IsEnded()) {
    KX_TRACE_DETAIL("CHttpGet::OnTimer - IsEnded");
    ::KillTimer(hTimerWnd, kTimerId);
    if (m_pSink && !m_bDelivered) {
      m_bDelivered = true;
      m_pSink->OnOpened(this, m_strReply.GetString());
    }
    return;
  }
  if (m_nCountdown <= 0) {
    KX_TRACE_DETAIL("CHttpGet::OnTimer - 1 minute Time out");
    ::KillTimer(hTimerWnd, kTimerId);
    // The client completes its record now: the worker, which goes on, must not parse into it.
    m_pParam.Close();
    Stop();
    if (m_pSink && !m_bDelivered) {
      m_bDelivered = true;
      m_pSink->OnOpened(this, kTimeoutReply);
    }
  }
}
