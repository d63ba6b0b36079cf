#include "foundation/trace/trace.h"
#include "signin/dialogs/webview2/webview_login_dlg.h"

bool CWebViewLoginDlg::WaitInitResult(DWORD dwMilliseconds) {
  const HANDLE event = m_hInitEvent.Get();
  if (event == nullptr) return false;
  const auto self = weak_from_this().lock();  // a dispatched message may release this object

  const ULONGLONG start = ::GetTickCount64();
  bool bReturn = false;
  bool bTimedOut = false;
  for (;;) {
    if (::WaitForSingleObject(event, 0) == WAIT_OBJECT_0) {
      bReturn = !m_bNoBrowser;
      break;
    }
    if (m_hWnd == nullptr) break;  // closed during the wait
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    if (elapsed >= dwMilliseconds) {
      bTimedOut = true;
      break;
    }
    // Wakes for the event or for input, and on time when neither comes.
    const DWORD wake = ::MsgWaitForMultipleObjectsEx(1, &event, static_cast<DWORD>(dwMilliseconds - elapsed),
                                                     QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (wake != WAIT_OBJECT_0 + 1) continue;
    MSG message;
    if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) continue;
    if (message.message == WM_QUIT) {
      // The host's own loop must still see it.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  if (bTimedOut) KX_TRACE_DETAIL("CWebViewLoginDlg::WaitInitReturn, timeout");
  KX_TRACE_DETAIL("CWebViewLoginDlg::WaitInitReturn,", KX_VAR(bReturn));
  return bReturn;
}
