// CHttpGet: one HTTP request of a site client, run without blocking the user-interface thread.
//
// The client constructs it on its user-interface thread (which must pump messages) and then sets
// m_hOwnerWnd, m_nType, m_bCombineMeetingLists and m_pParam. The worker starts from a message
// that the constructor posts (else on the first timer tick), so it sees those fields. It sends
// the request (trackingID header, certificate handling through kxusredt64.dll, redirects,
// authentication retries), reads the reply, lets the client parse it on the worker
// (IHttpGetSink::DoParse) and sends the network-call record. The 50 ms timer hands the reply to
// the client on the user-interface thread (IHttpGetSink::OnOpened), or "1 MINUTE TIME OUT" after
// 1200 ticks without an end.
//
// What the client may rely on:
// - OnOpened comes once at most, on the constructing thread, never after Release.
// - DoParse never runs after the client has set m_pParam to NULL, after the time-out has been
//   handed over, or after Release: each of these waits for a DoParse that is running to return.
//   So DoParse must not wait for a lock that the client holds while it does one of them.
// - The object ends once the client has released it and the worker has ended, in either order;
//   it is always deleted on the constructing thread, outside its own tick and outside the
//   client's calls, so its windows are destroyed on their own thread. A request that was not
//   started (see Started) may end inside its Release.
#pragma once

#include <windows.h>

#include <wininet.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/text/string_ex.h"
#include "foundation/window/my_timer.h"
#include "network/http/http_thread.h"
#include "network/http/internet_handle.h"
#include "network/http/net_telemetry.h"
#include "platform/message_window.h"
#include "platform/unique_resource.h"

// The client's record of a request, as the request holds it. Reading and writing it take a lock
// that the worker holds while it calls DoParse with the record.
class CHttpGetParam {
 public:
  CHttpGetParam() = default;
  CHttpGetParam(const CHttpGetParam&) = delete;
  CHttpGetParam& operator=(const CHttpGetParam&) = delete;

  CHttpGetParam& operator=(void* pParam);
  operator void*() const;  // NOLINT(google-explicit-constructor): read like the plain field

  // From now on the record is not parsed any more (time-out, release).
  void Close();
  // Runs fnParse with the record under the lock when it is set and not closed; true when it ran.
  template <class F>
  bool ParseIfWanted(F&& fnParse) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_bClosed || !m_pParam) return false;
    fnParse(m_pParam);
    return true;
  }

 private:
  mutable std::mutex m_lock;
  void* m_pParam = nullptr;
  bool m_bClosed = false;
};

// The client's handle of a running request.
class IHttpGet {
 public:
  virtual void Release() = 0;
  virtual void SetHttpStatus(DWORD dwStatus) { m_dwStatus = dwStatus; }
  virtual void SetContentMode(int nMode) = 0;

  HWND m_hOwnerWnd = nullptr;           // the certificate dialog is offered only while this is a window
  int m_nType = -1;                     // the client's request type
  BOOL m_bCombineMeetingLists = FALSE;  // the reply is a two-list meeting reply to merge
  std::wstring m_strHeaders;            // extra request header lines, each ending in CR LF
  std::wstring m_strTrackingHeader;     // the "trackingID" line made by Open
  CHttpGetParam m_pParam;               // the client's record for DoParse; NULL cancels
  std::atomic<DWORD> m_dwStatus{0};     // HTTP status, or the internet error of a failed send

 protected:
  IHttpGet() = default;
  virtual ~IHttpGet() = default;
};

class IHttpGetSink {
 public:
  // On the worker, after the reply has been read; the default does nothing.
  virtual void DoParse(LPCWSTR lpszReply, void* pParam) {}
  // On the user-interface thread: the reply, empty after a failure, or "1 MINUTE TIME OUT".
  virtual void OnOpened(IHttpGet* pRequest, LPCWSTR lpszReply) = 0;

 protected:
  virtual ~IHttpGetSink() = default;
};

class CHttpGet : public IHttpGet, public KXRV::CThread, public CMyTimer<CHttpGet> {
 public:
  static constexpr UINT kTimerId = 1002;
  static constexpr UINT kTimerMs = 50;
  static constexpr int kTimeoutTicks = 1200;

  CHttpGet(IHttpGetSink* pSink, HWND hParent, const wchar_t* lpszUrl, const wchar_t* lpszProxyUser,
           const wchar_t* lpszProxyPassword, const void* pBody, size_t nBodyLength, BOOL bUtf8Reply,
           int nContentMode, const wchar_t* lpszExtraHeaders);
  // For synchronous use on the calling thread: no timer and no worker. Open, then WriteSimple,
  // then Read or DownloadFile; Release ends it.
  CHttpGet();

  // False when the request's hidden windows could not be made: it is not sent and never reaches
  // OnOpened, so the client answers its own caller and releases it.
  bool Started() const noexcept { return m_bStarted; }

  void Release() override;
  void SetHttpStatus(DWORD dwStatus) override;
  void SetContentMode(int nMode) override { m_nContentMode = nMode; }

  BOOL Open(const wchar_t* lpszUrl, const wchar_t* lpszProxyUser, const wchar_t* lpszProxyPassword,
            const wchar_t* lpszVerb);
  HINTERNET OpenInternetEx();

  // Synchronous reading: the whole reply as text (UTF-8 or ANSI by the flag); its length.
  int Read(CStringEx& strReply);
  // The reply's bytes into a new file; 1 when all were written, 0 on any failure.
  int DownloadFile(const wchar_t* lpszPath);
  // One send without certificate handling; redirects are followed by the worker's rules, within
  // kMaxRequestPasses passes. TRUE for status 200.
  BOOL WriteSimple(const void* pBody, DWORD dwLength);

  static void SetManualFlag(HINTERNET hInternet, const wchar_t* lpszProxyServer, const wchar_t* lpszBypass);
  static void SetProxyAutoConfigURLFlag(HINTERNET hInternet, const wchar_t* lpszUrl);

  void OnTimer(UINT message, WPARAM timerId, LPARAM param, BOOL& handled) override;

 private:
  // Ends the object on its own thread: a message-only window of the request that deletes it.
  class CReaper : public kx::platform::CMessageWindow {
   public:
    explicit CReaper(CHttpGet* pOwner) : m_pOwner(pOwner) {}
    ~CReaper() override = default;
    bool Create();
    // True when the request was handed to its thread for deletion.
    bool Post();
    // True when the worker's start was posted to the request's thread.
    bool PostStart();

   protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

   private:
    CHttpGet* m_pOwner;
  };

  ~CHttpGet() override;

  unsigned Run() override;
  void OnReleasedAndEnded() override;
  // The end that came inside a tick, once the tick is over: handed to the request's window, or
  // done here when that post fails. May delete the object.
  void ReapAfterTick();
  // Starts the worker once, unless the client has released the request already.
  void StartWorker();
  void ThreadProc();

  // The request for the URL with the verb: connection and request handle. FALSE on failure, with
  // the handles closed.
  BOOL OpenRequest(const std::wstring& strUrl, const std::wstring& strVerb);
  BOOL Write(const BYTE* pBody, size_t nLength);
  BOOL HandleResponseStatus(bool& bSendAgain);
  // A redirect: the next request opened; false when none follows.
  bool FollowRedirect(DWORD dwStatus);
  // The certificate error of a failed send; true asks for another send.
  bool HandleCertError(DWORD dwError);
  // The authentication dialog shown by the timer; true asks for another send.
  bool WaitForAuthDialog();
  std::wstring SendHeaders() const;
  // The reply's bytes; false on a read error.
  bool ReadData(std::string& bytes, bool bForTelemetry);
  void QueryTrackingHeader();
  void CombineMeetingLists();
  bool IsStopped() const { return ::WaitForSingleObject(m_hStopEvent.Get(), 0) == WAIT_OBJECT_0; }
  void Stop() { ::SetEvent(m_hStopEvent.Get()); }

  HWND m_hParent = nullptr;
  IHttpGetSink* m_pSink = nullptr;
  kx::network::CInternetHandle m_hRoot;
  kx::network::CInternetHandle m_hConnect;
  kx::network::CInternetHandle m_hRequest;
  std::vector<BYTE> m_body;
  CStringEx m_strReply;
  std::atomic<int> m_nCountdown{kTimeoutTicks};
  kx::platform::CHandle m_hDialogEvent;
  std::atomic<DWORD> m_dwDialogResult{0};
  BOOL m_bUtf8 = TRUE;
  int m_nContentMode = 0;
  std::atomic<BOOL> m_bPause{FALSE};
  CNetTelemetry m_telemetry;

  // The request as opened first and as it stands after redirects.
  std::wstring m_strOriginalUrl;
  std::wstring m_strUrl;
  std::wstring m_strVerb;
  std::wstring m_strProxyUser;
  std::wstring m_strProxyPassword;
  bool m_bSendBody = true;
  int m_nPasses = 0;
  // Signalled once the request has timed out or been released: the worker waits no more.
  kx::platform::CHandle m_hStopEvent;
  // On the user-interface thread only.
  bool m_bAsync = false;
  bool m_bStarted = false;
  DWORD m_dwOwnerThreadId = 0;  // the constructing thread
  bool m_bWorkerStarted = false;
  bool m_bDelivered = false;
  bool m_bInTick = false;
  bool m_bReapPending = false;
  CReaper m_reaper;
};

// The request when it was started; else NULL, with the request released.
inline CHttpGet* StartedOrNull(CHttpGet* pGet) {
  if (pGet && !pGet->Started()) {
    pGet->Release();
    return nullptr;
  }
  return pGet;
}
